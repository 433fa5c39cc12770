/*
 * Keeps the whole-line range in step with inserted and removed lines, and reports when any
 * selection appears or vanishes.
 */
#include "editor/model/sel_area.h"

namespace zadariv {

void TSelArea::GrowLines(int row)
{
    if (!LineSelected(row))
        return;
    // The larger end moves: an insert at row 5 in range 3..7 gives 3..8.
    if (la_ > lb_)
        ++la_;
    else
        ++lb_;
}

void TSelArea::ShrinkLines(int row)
{
    if (!LineSelected(row))
        return;
    if (la_ > lb_)
        --la_;
    else
        --lb_;
}

SelectionTransition TSelArea::SelectionChange()
{
    const bool selected = hasAny();
    if (selected == wasSelected_)
        return SelectionTransition::Unchanged;
    wasSelected_ = selected;
    return selected ? SelectionTransition::Appeared : SelectionTransition::Vanished;
}

} // namespace zadariv
