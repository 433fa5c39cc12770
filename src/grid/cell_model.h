#pragma once
// What the box grid shows, without any widget: cell texts, the sparse per-cell
// attribute records, the grid-wide defaults the records start from, and the column
// widths and row heights. TStrColGrid paints this model; the main window and the box
// operations change it.
//
// Desktop colours (0x80000000 + n) are kept as such and resolved only when painting,
// so a theme change shows at once.

#include "store/colour.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zadariv {

// Raised for any position outside the grid; the message is shown to the user as is.
class GridRangeError : public std::out_of_range {
public:
    GridRangeError();
};

enum class CellAlignment : std::uint8_t { Left = 0, Right = 1, Centre = 2 };

enum class FrameBrushStyle : std::uint8_t { Solid, Clear, Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

// Attributes of one cell that differs from the grid's defaults.
struct CellRecord {
    std::int32_t column = 0;
    std::int32_t row = 0;
    CellAlignment alignment = CellAlignment::Left;
    Colour textColour = 0;
    // How many times the text is drawn, each one pixel further right: 2 reads as bold.
    std::int32_t weight = 1;
    Colour background = 0;
    bool frame = false;
    FrameBrushStyle frameBrushStyle = FrameBrushStyle::Clear;
    Colour frameColour = 0;
    // Index into the grid's font list; -1 is the grid's own font.
    std::int32_t fontIndex = -1;
};

// Told about every change that needs a repaint.
class CellModelObserver {
public:
    virtual ~CellModelObserver() = default;
    virtual void cellChanged(int column, int row) = 0;
    // Column or row count, a width or height, or a grid-wide default changed.
    virtual void layoutChanged() = 0;
};

class CellModel {
public:
    // The desktop's button face, the header cells' colour unless set otherwise.
    static constexpr Colour buttonFace = 0x8000000F;

    CellModel(int columnCount, int rowCount);

    void setObserver(CellModelObserver* observer) { observer_ = observer; }

    int columnCount() const { return static_cast<int>(texts_.size()); }
    int rowCount() const { return rowCount_; }
    // New columns and rows get the default width and height; texts beyond a shrunk
    // count are dropped.
    void setColumnCount(int count);
    void setRowCount(int count);
    int fixedColumns() const { return 1; }
    int fixedRows() const { return 1; }
    bool isFixed(int column, int row) const { return column < fixedColumns() || row < fixedRows(); }
    bool contains(int column, int row) const
    {
        return column >= 0 && column < columnCount() && row >= 0 && row < rowCount_;
    }

    // Cell text as code page 932 bytes.
    const std::string& text(int column, int row) const;
    void setText(int column, int row, std::string text);

    // Grid-wide defaults. A record takes them when it is created and keeps its own
    // values afterwards.
    CellAlignment alignment() const { return alignment_; }
    void setAlignment(CellAlignment alignment);
    CellAlignment fixedAlignment() const { return fixedAlignment_; }
    void setFixedAlignment(CellAlignment alignment);
    // Highlight selected cells also while the grid does not have the input focus.
    bool focusDraw() const { return focusDraw_; }
    void setFocusDraw(bool on);
    // Draw the current cell highlighted like the rest of the selection even when the
    // grid has the focus.
    bool drawFocusSelected() const { return drawFocusSelected_; }
    void setDrawFocusSelected(bool on);
    Colour gridColour() const { return gridColour_; }
    void setGridColour(Colour colour);
    Colour fixedColour() const { return fixedColour_; }
    void setFixedColour(Colour colour);
    Colour fontColour() const { return fontColour_; }
    void setFontColour(Colour colour);

    // Per-cell attributes. Every one checks the position first (GridRangeError); the
    // setters create the cell's record when it has none.
    Colour textColour(int column, int row) const;
    void setTextColour(int column, int row, Colour colour);
    int weight(int column, int row) const;
    void setWeight(int column, int row, int weight);
    Colour background(int column, int row) const;
    void setBackground(int column, int row, Colour colour);
    void setCellAlignment(int column, int row, CellAlignment alignment);
    void setFrame(int column, int row, bool on, FrameBrushStyle style, Colour colour);
    void setFontIndex(int column, int row, int fontIndex);

    // The cell's record or nullptr; never creates one.
    const CellRecord* findRecord(int column, int row) const;
    void clearRecords();

    // Sizes in pixels. Setting a default returns every column (row) to it, also the
    // fixed one and those sized one by one.
    int defaultColumnWidth() const { return defaultColumnWidth_; }
    void setDefaultColumnWidth(int width);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int height);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    int gridLineWidth() const { return gridLineWidth_; }
    void setGridLineWidth(int width);

private:
    void checkPosition(int column, int row) const;
    CellRecord* lookUp(int column, int row, bool create) const;
    CellRecord& recordFor(int column, int row);
    void notifyCell(int column, int row);
    void notifyLayout();

    int rowCount_;
    std::vector<std::vector<std::string>> texts_; // [column][row]
    // One list per column, searched from the start; lists may lag behind the column
    // count and are added on first use.
    mutable std::vector<std::vector<CellRecord>> records_;
    // The last record found. An index rather than a pointer: appending to a list
    // moves its records.
    mutable int cacheColumn_ = -1;
    mutable int cacheRow_ = -1;
    mutable std::size_t cacheIndex_ = 0;

    CellAlignment alignment_ = CellAlignment::Left;
    CellAlignment fixedAlignment_ = CellAlignment::Left;
    bool focusDraw_ = true;
    bool drawFocusSelected_ = false;
    Colour gridColour_ = colours::windowBackground;
    Colour fixedColour_ = buttonFace;
    Colour fontColour_ = colours::windowText;

    int defaultColumnWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    std::vector<int> columnWidths_;
    std::vector<int> rowHeights_;

    CellModelObserver* observer_ = nullptr;
};

} // namespace zadariv
