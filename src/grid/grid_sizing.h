#pragma once
// The sizes the main window gives the box grid, all derived from h, the pixel height
// of the grid's font, and the header texts.

#include "grid/cell_model.h"

#include <string>
#include <string_view>

namespace zadariv {

inline constexpr int boxColumns = 26;
inline constexpr int maxGridRows = 1000;

// The main window's box grid: 26 box columns and the header column, 1000 rows while a
// document box is read, white, lines 2 pixels wide, the current cell drawn highlighted
// like the rest of the selection.
void setUpBoxGrid(CellModel& model);

// When a document box opens: every column (default width) shares the grid's width in
// six, the header column is 3 × h, rows are h high.
void sizeForOpening(CellModel& model, int fontHeight, int gridWidth);
// At every box selection: rows return to h + 3 (rows sized one by one lose their height).
void sizeForSelection(CellModel& model, int fontHeight);
// After the grid's font changed.
void sizeForFontChange(CellModel& model, int fontHeight);
// Rows to keep once the boxes are read: room below the highest box for new ones.
int rowCountForHighestRow(int highestRow);

// Sets the header cell of box column 1..26 from its stored name: a named column is
// bold, both are in the window-text colour.
void setColumnHeader(CellModel& model, int column, std::string_view storedName);
// " 007" for row 7.
std::string rowHeaderText(int row);
// Labels the header cell of every row of the grid.
void labelRowHeaders(CellModel& model);

} // namespace zadariv
