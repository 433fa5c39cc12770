/*
 * Holds scrolling arithmetic and one step counter. ScrollStepCounter grows a step count by one per
 * call up to the accel rate, kept in a single file-scope value shared by every caller.
 * verticalScroll and leftColumnForCaret compute new positions from plain state without touching a
 * window or the counter.
 */
#include "editor/view/scroll_step.h"

#include <algorithm>

namespace zadariv {
namespace {

int counter = 0;

} // namespace

int ScrollStepCounter::next(int accelRate)
{
    // The count restarts at 1 after reset and stops at accelRate, and a rate below 1 acts as 1;
    // for example, rate 3 gives 1, 2, 3, 3.
    counter = std::clamp(counter + 1, 1, std::max(1, accelRate));
    return counter;
}

void ScrollStepCounter::reset() { counter = 0; }

int ScrollStepCounter::current() { return counter; }

VScrollResult verticalScroll(VScrollCode code, int step, const VScrollState& state)
{
    const int visible = std::max(1, state.visibleRows);
    const int lastLine = std::max(0, state.lineCount - 1);
    int top = state.topRow;
    int caret = state.caretRow;
    step = std::max(1, step);
    switch (code) {
    case VScrollCode::LineUp:
        for (int i = 0; i < step && top > 0; ++i) {
            --top;
            // Unless the selection is being extended, the caret moves up with the view whenever it
            // would sit on the last visible row or below.
            if (!state.shift && caret > top + visible - 2)
                --caret;
        }
        break;
    case VScrollCode::LineDown:
        // One row may go past the end, so that the last line need not sit on the edge.
        if (state.lineCount - visible < top)
            break;
        top += step;
        // The caret moves by the full step only when the view has gone past it.
        if (!state.shift && caret < top)
            caret += step;
        break;
    case VScrollCode::PageUp:
        for (int i = 0; i < step; ++i) {
            top = std::max(top - visible, 0);
            if (!state.shift)
                caret = std::max(caret - visible, 0);
        }
        break;
    case VScrollCode::PageDown: {
        // The bar's own end: the page that shows the last line at the bottom.
        const int rangeMax = std::max({lastLine, state.topRow + visible - 1, state.caretRow});
        // For example, 100 lines, 20 visible rows and the top and caret near the start give a
        // maxTop of 80.
        const int maxTop = std::max(0, rangeMax - visible + 1);
        for (int i = 0; i < step; ++i) {
            top = std::max(0, std::min(top + visible, maxTop));
            if (!state.shift)
                caret = std::min(caret + visible, lastLine);
        }
        break;
    }
    }
    return {top, std::max(0, caret)};
}

int leftColumnForCaret(int left, int caretColumn, int columns, int widest)
{
    // With three columns or fewer there is no room for a margin, so the caret's column becomes the
    // left edge.
    if (columns <= 3)
        return std::max(0, caretColumn);
    // Otherwise one column of margin is kept. Reaching the column just left of the view or the
    // second-to-last visible column scrolls by one, the latter only while wider text remains. A
    // caret farther out puts it back near the edge.
    if (caretColumn < left - 1)
        left = caretColumn < columns - 1 ? 0 : caretColumn - columns + 2;
    else if (caretColumn == left - 1)
        left -= 1;
    else if (caretColumn == left + columns - 2 && widest - columns >= left)
        left += 1;
    else if (caretColumn >= left + columns - 1)
        left = caretColumn - columns + 1;
    // The left edge never goes past where the widest line, or the caret plus two, fills the last
    // column; for example, widest 100, caret 10 and 40 columns allow at most 61.
    const int lastUseful = std::max(0, std::max(widest, caretColumn + 2) - columns + 1);
    return std::clamp(left, 0, lastUseful);
}

} // namespace zadariv
