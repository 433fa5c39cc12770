#pragma once
// The two selections of the editor: a stream between two anchors and a range of whole
// lines. The line range is the one a gutter drag or select-all makes.

#include "editor/model/position.h"

namespace zadariv {

enum class SelectionTransition { Unchanged = 0, Appeared = 1, Vanished = 2 };

class TSelArea {
public:
    Position anchorA() const { return a_; }
    Position anchorB() const { return b_; }
    void SetAnchorA(Position position) { a_ = position; }
    void SetAnchorB(Position position) { b_ = position; }
    Position SelStart() const { return a_ < b_ ? a_ : b_; }
    Position SelEnd() const { return a_ < b_ ? b_ : a_; }
    bool HasStream() const { return a_ != b_; }
    bool InStream(Position position) const { return SelStart() <= position && position < SelEnd(); }
    void Collapse() { b_ = a_; }

    int lineA() const { return la_; }
    int lineB() const { return lb_; }
    void SetLineA(int row) { la_ = row; }
    void SetLineB(int row) { lb_ = row; }
    bool HasLines() const { return lb_ >= 0; }
    int FirstLine() const { return la_ < lb_ ? la_ : lb_; }
    int LastLine() const { return la_ < lb_ ? lb_ : la_; }
    bool LineSelected(int row) const { return HasLines() && FirstLine() <= row && row <= LastLine(); }
    // A line was inserted or removed inside the range: its far end follows.
    void GrowLines(int row);
    void ShrinkLines(int row);
    void ClearLines() { la_ = lb_ = -1; }

    bool hasAny() const { return HasStream() || HasLines(); }
    // Whether a selection appeared or vanished since the last call.
    SelectionTransition SelectionChange();

    // Largest indent and smallest wrap position of the selected lines, kept by the
    // editor for drawing and for the wrap and indent handles.
    int maxIndent = 0;
    int minWrapPos = 0;

private:
    Position a_;
    Position b_;
    int la_ = -1;
    int lb_ = -1;
    bool wasSelected_ = false;
};

} // namespace zadariv
