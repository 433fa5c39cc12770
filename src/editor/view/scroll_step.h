#pragma once
// What a vertical scroll-bar action does to the view and the caret, the step counter that
// speeds up an arrow or trough held down, and how far the view follows the caret
// sideways: all decided without a window.

namespace zadariv {

// One counter for the whole process, whichever editor's bar is held: each vertical
// scroll action takes one more row (or page), up to AccelRate; letting go of the bar
// or pressing a key starts it again from one.
class ScrollStepCounter {
public:
    // The step of the action now arriving: the counter grown by one, within 1..accelRate.
    static int next(int accelRate);
    static void reset();
    static int current();
};

enum class VScrollCode { LineUp, LineDown, PageUp, PageDown };

struct VScrollState {
    int topRow = 0;
    int caretRow = 0;
    int lineCount = 1;
    int visibleRows = 1;
    bool shift = false; // Shift held: the view moves, the caret stays
};

struct VScrollResult {
    int topRow = 0;
    int caretRow = 0;
    bool operator==(const VScrollResult&) const = default;
};

// The view after `step` repeats of the action. The caret is taken along so that it
// stays on the screen, unless Shift is held.
VScrollResult verticalScroll(VScrollCode code, int step, const VScrollState& state);

// The first column shown once the caret is at caretColumn, with `columns` columns in view
// and `widest` the width of the text. A caret walking off an edge moves the view by one
// column; a caret that jumps to the left of the view (a long row re-cut under it, Home,
// an undo) brings the text left of it into view too, from the line start when the caret
// fits on the screen; and the view never stays scrolled past the widest line.
int leftColumnForCaret(int left, int caretColumn, int columns, int widest);

} // namespace zadariv
