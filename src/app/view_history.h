#pragma once
// Ways back to boxes seen before: the ten registered boxes of the history menu, the
// jump back to the box viewed just before, the top-left box and the column-count view.
// Moves go through a GridCursor, so every step is the grid's ordinary selection and
// the rules run without a window.

#include "app/box_session.h"
#include "store/control_ini.h"

#include <array>
#include <string>
#include <string_view>

namespace zadariv {

// The grid's current cell as the jumps need it. moveTo asks the selection first, as a
// click would, and answers whether the grid is now on the cell.
class GridCursor {
public:
    virtual ~GridCursor() = default;
    virtual BoxAddress current() const = 0;
    virtual bool moveTo(int column, int row) = 0;
    // Whether (column, row) is a cell the grid has now; rows past the last box are not.
    virtual bool holds(int column, int row) const = 0;
};

class ViewHistory {
public:
    static constexpr int slotCount = ControlIni::historySize;
    using Entries = std::array<HistoryEntry, slotCount>;

    static constexpr std::int32_t keyOf(BoxAddress address) { return address.column * 1000 + address.row; }
    static constexpr BoxAddress addressOf(std::int32_t key) { return {key / 1000, key % 1000}; }

    // Puts the box on top under title (the editor's first line). An older entry of the
    // same box is dropped, the entries above it move down one place; without one, the
    // last slot falls off. Nothing happens, and false is returned, when title is empty.
    // A display line's CR is not part of the title (it would break control.ini).
    bool registerBox(BoxAddress address, std::string_view title);

    // Slot 1 is the most recent.
    const HistoryEntry& slot(int number) const { return entries_.at(static_cast<std::size_t>(number - 1)); }
    const Entries& entries() const { return entries_; }
    void setEntries(const Entries& entries) { entries_ = entries; }

private:
    Entries entries_{};
};

// Jumps that end on one box. Each leaves the grid where the selection lets it: a box
// that cannot be saved keeps the grid on it.
class BoxJumps {
public:
    BoxJumps(BoxSession& session, GridCursor& grid) : session_(session), grid_(grid) {}

    // Every jump loads only the final box; the box left behind is saved as on any
    // selection and becomes the previous box. False when the grid did not get there.

    // Toggles between the current box and the previous one.
    bool jumpBack();
    // The box of a history key. Keys that name no cell of the grid (a hand-edited
    // control.ini) are ignored.
    bool jumpTo(std::int32_t key);
    void topLeft();

private:
    bool moveToBox(BoxAddress target);

    BoxSession& session_;
    GridCursor& grid_;
};

// The sign in the grid's top-left cell after a jump back: " ←" and " ⇒" swap, any other
// text stays. Code page 932 bytes in and out.
std::string toggledJumpBackSign(std::string_view sign);
std::string initialJumpBackSign();

// Column widths for showing `count` box columns across a grid `gridWidth` pixels wide
// with a font `fontHeight` pixels high: the header column is 3 × fontHeight wide.
struct ColumnCountView {
    int columnWidth = 0;
    int headerWidth = 0;
};
ColumnCountView columnCountView(int gridWidth, int fontHeight, int count);

} // namespace zadariv
