#pragma once
// The editor's fixed cell grid: every byte one cell, every display line one row. Pixel
// positions and cell positions convert only here.

#include <string>
#include <string_view>

namespace zadariv {

struct CellMetrics {
    int fontHeight = 16; // text height of "あ"
    int rowHeight = 18;
    int cellWidth = 8;
    int textLeft = 0;    // the gutter ends here
    int textTop = 0;     // the ruler ends here
    int clientWidth = 200;
    int clientHeight = 100;

    int visibleRows() const;
    int visibleColumns() const;
    int rowY(int row, int topRow) const { return (row - topRow) * rowHeight + textTop; }
    int columnX(int column, int leftColumn) const { return (column - leftColumn) * cellWidth + textLeft; }
};

struct MetricsInput {
    int fontHeight = 16;
    int rowPich = 2;
    int charPich = 0;
    int leftMgn = 0;
    int topMgn = 0;
    bool rowNumbers = false;
    bool ruler = false;
    std::string rowDspFmt = "%5d:";
    int clientWidth = 200;
    int clientHeight = 100;
};

// The grid for a font height and the margins; leftMgn comes back raised to fit the row
// numbers when they are shown (the control keeps the raised value).
struct Metrics {
    CellMetrics cells;
    int leftMgn = 0;
};
Metrics computeMetrics(const MetricsInput& input);

struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

// The cell under a pixel; a click on a cell's right edge counts for the next cell.
// The row is limited to the last line, both to 0 or more.
Cell cellAt(const CellMetrics& metrics, int x, int y, int topRow, int leftColumn, int lineCount);
// The cell under a pixel without limits (rows below the text, negative cells).
Cell rawCellAt(const CellMetrics& metrics, int x, int y, int topRow, int leftColumn);

// Which part of the control a pixel lies in, for the mouse cursor and clicks.
enum class Area { Outside, Text, Gutter, Ruler, Corner };
Area areaAt(const CellMetrics& metrics, int x, int y);

// The row number text for a format with one integer conversion ("%5d:"). Only %d with
// flags and a width is understood; anything else is shown as written, so a format
// from a settings file can never read arguments that are not there.
std::string formatRowNumber(std::string_view format, int number);

// Ruler character of column k (1-based): the tens digit at multiples of ten, "+" at
// fives, "." elsewhere.
char rulerChar(int column);
// Columns the ruler labels: the visible ones plus a half-visible last one.
int rulerColumns(const CellMetrics& metrics);
std::string rulerText(int leftColumn, int columns);

// The pixel size text is drawn with: an odd size is raised by one, so that a
// full-width glyph fills its two cells ((h + 1) div 2 each) and a half-width one its cell.
// The grid itself is measured on the font as given.
int canvasPixelSize(int fontPixelSize);

struct CaretShape {
    int width = 2;
    int height = 16;
};
CaretShape caretShape(int fontHeight, bool insertMode, bool onDoubleByte);

// Marks are drawn in a shade of the window colour: darker on a light window, lighter
// on a dark one, so they stay visible under a dark theme.
unsigned markColourFor(unsigned windowRgb);

} // namespace zadariv
