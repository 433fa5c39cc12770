#pragma once
// Decides, without any window, what one display row looks like: the display string
// and the runs of cells to draw, each with its bytes, colours and style. The renderer
// only turns these runs into pixels, so tests check drawing decisions directly.

#include "editor/model/line_attr.h"
#include "editor/view/view_options.h"

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace zadariv {

// What of a row is selected, in display columns.
struct RowSelection {
    bool wholeLine = false; // a line selection covers the row
    int streamFrom = 0;     // a stream selection covers [streamFrom, streamTo)
    int streamTo = 0;
};

enum class RunGlyph : std::uint8_t {
    Text,          // the bytes, one cell each
    CrMark,        // the carriage-return bitmap
    CrMarkSelected // the same on the selection colour
};

struct DrawRun {
    int column = 0;      // display column of the first cell
    std::string bytes;   // code page 932
    Color text = 0;
    Color brush = 0;
    std::uint8_t style = 0;
    RunGlyph glyph = RunGlyph::Text;
    bool keyword = false; // drawn in the keyword font: the renderer corrects its overhang
    int cells() const { return static_cast<int>(bytes.size()); }
    bool operator==(const DrawRun&) const = default;
};

struct RowInput {
    std::string_view text;            // the stored line
    LineAttrRecord attr;
    const TColAttrList* colours = nullptr;
    bool lastLine = false;
    RowSelection selection;
    int firstColumn = 0;              // cells asked for: [firstColumn, lastColumn)
    int lastColumn = INT_MAX;
};

struct RowDraw {
    std::string display; // indent, tab-spread text, then CR or a line feed
    Color fill = 0;      // background of the whole row
    std::vector<DrawRun> runs;
};

// Byte 1 marks an indent cell, 11 a tab-fill cell (when shown); a wrapped or empty line
// ends with a line feed.
std::string displayString(std::string_view text, int indent, int tabSize, TViewOptions view);

RowDraw layoutRow(const RowInput& row, const PaintSettings& settings);
// The colour the whole row is filled with before anything is drawn on it.
Color rowFill(const RowInput& row, const PaintSettings& settings);

// The columns a partial repaint of [first, last) really draws: widened to whole
// double-byte characters and whole tab spans, and to the mark after the line end.
struct ColumnRange {
    int first = 0;
    int last = 0;
};
ColumnRange drawnColumns(std::string_view display, int first, int last);

} // namespace zadariv
