#pragma once
// What a box file looks like in its grid cell: caption, background from its age or its
// colour mark, dark red text when protected. Decided from facts read elsewhere, so the
// rules are tested without files or a window.

#include "grid/cell_model.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zadariv {

// Colours the marks !1 to !9, !a, !b and !c stand for, in that order.
using UserColours = std::array<std::uint32_t, 12>;

struct BoxFileFacts {
    bool exists = false;
    // False when the file could not be read (its head or its attributes).
    bool readable = true;
    std::string caption; // code page 932
    // The character after "!" on the first non-empty line, when that line has one.
    std::optional<char> mark;
    bool protectedBox = false;
    // Local date and time as days, with the fraction of the day: the same scale as
    // the reference day in boxCellLook.
    double modifiedDay = 0;
};

struct BoxCellLook {
    std::string text;
    std::uint32_t background = 0xFFFFFF;
    // Only a protected box changes the cell's text colour.
    std::optional<std::uint32_t> textColour;
};

inline constexpr std::uint32_t protectedTextColour = 0x000080;
inline constexpr std::uint32_t ioErrorBackground = 0x0000FF;

// ageDays: today's midnight minus the modification time, in days (negative for a
// change made after today's midnight).
std::uint32_t ageColour(double ageDays);
// The background a mark selects; nullopt leaves the age colour.
std::optional<std::uint32_t> markColour(char mark, const UserColours& userColours);

// todayStart: today's midnight on the scale of BoxFileFacts::modifiedDay.
BoxCellLook boxCellLook(const BoxFileFacts& facts, double todayStart, const UserColours& userColours);

// Puts the look into the cell; its weight and (unless protected) its text colour stay.
void applyBoxCellLook(CellModel& model, int column, int row, const BoxCellLook& look);

} // namespace zadariv
