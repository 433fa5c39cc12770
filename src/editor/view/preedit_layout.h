#pragma once
// Where an input method's composition shows before it is committed. It is laid out as
// the committed text will be: inserted at the caret into a scratch copy of the caret's
// paragraph and re-cut there by the same wrapping rules, so the text after the caret
// moves on and long compositions wrap. The box itself never sees the composition.

#include "editor/model/editor_model.h"
#include "editor/view/edit_geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace zadariv {

class PreeditLayout {
public:
    // characters: one entry per composed character, the code page 932 bytes that stand
    // for it (for a character that code page cannot hold, a stand-in of its width).
    // At most rowLimit display lines of the paragraph from the caret on are re-cut; the
    // rows past them are never in view while composing.
    PreeditLayout(const EditorModel& model, const std::vector<std::string>& characters, int rowLimit);

    // The display lines that stand in for the model's rows [firstRow, firstRow + replacedRows).
    int firstRow() const { return firstRow_; }
    int replacedRows() const { return replacedRows_; }
    int rowCount() const { return static_cast<int>(lines_.size()); }
    const std::string& line(int index) const { return lines_[static_cast<std::size_t>(index)]; }
    const LineAttrRecord& attr(int index) const { return attrs_[static_cast<std::size_t>(index)]; }
    const TColAttrList* colours(int index) const;
    // The number of display lines in the view while composing.
    int viewLineCount(int modelLines) const { return modelLines - replacedRows_ + rowCount(); }

    // A view row while composing: a composed line (index into line()) or a model row.
    struct Source {
        bool composed = false;
        int index = 0;
        bool operator==(const Source&) const = default;
    };
    Source sourceOf(int viewRow) const;

    // The cell where each composed character starts (view row and column) and its width.
    struct Placed {
        Cell at;
        int cells = 0;
        bool operator==(const Placed&) const = default;
    };
    const std::vector<Placed>& characters() const { return placed_; }
    // The composition's cursor standing before character index (after the last for the
    // character count).
    Cell cursorAt(int index) const;

private:
    int firstRow_ = 0;
    int replacedRows_ = 0;
    Cell start_; // where the composition starts when it is empty
    std::vector<std::string> lines_;
    std::vector<LineAttrRecord> attrs_;
    std::vector<std::optional<TColAttrList>> colours_;
    std::vector<Placed> placed_;
};

} // namespace zadariv
