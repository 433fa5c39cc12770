#pragma once
// What a box file looks like in its grid cell: caption, background from its age or its
// colour mark, dark red text when protected. Decided from facts read elsewhere, so the
// rules are tested without files or a window.

#include "grid/cell_model.h"
#include "store/box_head.h"
#include "store/settings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zadariv {

struct BoxFileFacts {
    bool exists = false;
    // False when the file could not be read (its head or its attributes).
    bool readable = true;
    BoxHead head;
    bool protectedBox = false;
    // Local date and time as days, with the fraction of the day: the same scale as
    // the reference day in boxCellLook.
    double modifiedDay = 0;
};

struct BoxCellLook {
    std::string text;
    Colour background = colours::white;
    // Only a protected box changes the cell's text colour.
    std::optional<Colour> textColour;
};

// ageDays: today's midnight minus the modification time, in days (negative for a
// change made after today's midnight).
Colour ageColour(double ageDays);
// The background a mark selects (!1 to !9, !a, !b, !c: user colours 1 to 12); nullopt
// leaves the age colour.
std::optional<Colour> markColour(char mark, const UserColours& userColours);

// todayStart: today's midnight on the scale of BoxFileFacts::modifiedDay.
BoxCellLook boxCellLook(const BoxFileFacts& facts, double todayStart, const UserColours& userColours);

// Puts the look into the cell; its weight and (unless protected) its text colour stay.
void applyBoxCellLook(CellModel& model, int column, int row, const BoxCellLook& look);

} // namespace zadariv
