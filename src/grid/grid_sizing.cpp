/*
 * Applies the box grid's fixed setup and its font-derived sizes to a CellModel, and writes the
 * header texts. Setting a default width or height overwrites every column or row, so each sizing
 * step sets defaults before any single width.
 */
#include "grid/grid_sizing.h"

#include "store/control_ini.h"

#include <algorithm>
#include <cstdio>

namespace zadariv {

void setUpBoxGrid(CellModel& model)
{
    model.setColumnCount(boxColumns + 1);
    model.setRowCount(maxGridRows);
    model.setGridColour(colours::white);
    model.setGridLineWidth(2);
    model.setFocusDraw(true);
    model.setDrawFocusSelected(true);
}

void sizeForOpening(CellModel& model, int fontHeight, int gridWidth)
{
    // The default width resets every column, the header column too, so it goes first.
    model.setDefaultColumnWidth((gridWidth - 3 * fontHeight) / 6);
    // Example with h = 16 and a grid 600 pixels wide: every column first gets (600 - 48) / 6 = 92,
    // then the header column gets 48.
    model.setColumnWidth(0, 3 * fontHeight);
    model.setDefaultRowHeight(fontHeight);
}

void sizeForSelection(CellModel& model, int fontHeight)
{
    model.setDefaultRowHeight(fontHeight + 3);
}

void sizeForFontChange(CellModel& model, int fontHeight)
{
    model.setDefaultRowHeight(fontHeight + 3);
    model.setColumnWidth(0, 3 * fontHeight);
}

int rowCountForHighestRow(int highestRow)
{
    // Highest box row 300 keeps 650 rows; highest row 600 would give 1250 and is capped at 1000.
    return std::min(2 * highestRow + 50, maxGridRows);
}

void setColumnHeader(CellModel& model, int column, std::string_view storedName)
{
    ColumnHeader header = columnHeaderFor(column, storedName);
    model.setText(column, 0, std::move(header.text));
    // Also back to normal weight, so a name from the previous document box leaves no trace.
    model.setWeight(column, 0, header.named ? 2 : 1);
    model.setTextColour(column, 0, colours::windowText);
}

std::string rowHeaderText(int row)
{
    char text[16];
    // Zero-padded to three digits after a leading space; a four-digit row is simply longer and
    // still fits the buffer.
    std::snprintf(text, sizeof text, " %03d", row);
    return text;
}

void labelRowHeaders(CellModel& model)
{
    // Starts below the header row, so the corner cell keeps its own text.
    for (int row = model.fixedRows(); row < model.rowCount(); ++row) {
        model.setText(0, row, rowHeaderText(row));
        model.setTextColour(0, row, colours::windowText);
    }
}

} // namespace zadariv
