#pragma once
// Where things are in the editor. A Position is on the display grid (a display column of
// the line's display form, indent included); a TextPoint names a byte of the stored line.

#include <compare>

namespace zadariv {

struct Position {
    int column = 0; // display column
    int row = 0;    // display line
    bool operator==(const Position&) const = default;
    // Reading order: row first.
    std::strong_ordering operator<=>(const Position& other) const
    {
        if (auto byRow = row <=> other.row; byRow != 0)
            return byRow;
        return column <=> other.column;
    }
};

struct TextPoint {
    int offset = 0; // byte offset into the stored line
    int row = 0;
    bool operator==(const TextPoint&) const = default;
};

} // namespace zadariv
