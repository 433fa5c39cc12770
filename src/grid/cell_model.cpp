/*
 * Holds a grid's cell texts, column by column, plus optional per-cell records for cells with their
 * own look, column widths, row heights and model-wide defaults. Records are created lazily by the
 * setters and looked up through a one-entry cache. Each change reports to the observer:
 * cellChanged for one cell's text or look, layoutChanged for anything that can affect many cells.
 * Positions outside the grid throw GridRangeError.
 */
#include "grid/cell_model.h"

#include <algorithm>

namespace zadariv {

GridRangeError::GridRangeError() : std::out_of_range("ｾﾙ位置がｸﾞﾘｯﾄﾞの範囲を超えました。") {}

// rowCount_ is set first because setColumnCount sizes each new column with rowCount_ texts.
CellModel::CellModel(int columnCount, int rowCount) : rowCount_(std::max(rowCount, 0))
{
    setColumnCount(columnCount);
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
}

void CellModel::setColumnCount(int count)
{
    count = std::max(count, 0);
    // New columns get rowCount_ empty texts and the default width. records_ is not resized here;
    // lookUp grows it on demand.
    texts_.resize(static_cast<std::size_t>(count), std::vector<std::string>(static_cast<std::size_t>(rowCount_)));
    columnWidths_.resize(static_cast<std::size_t>(count), defaultColumnWidth_);
    notifyLayout();
}

void CellModel::setRowCount(int count)
{
    rowCount_ = std::max(count, 0);
    for (auto& column : texts_)
        column.resize(static_cast<std::size_t>(rowCount_));
    // New rows get the current default height.
    rowHeights_.resize(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
    notifyLayout();
}

void CellModel::checkPosition(int column, int row) const
{
    if (!contains(column, row))
        throw GridRangeError();
}

const std::string& CellModel::text(int column, int row) const
{
    checkPosition(column, row);
    return texts_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

void CellModel::setText(int column, int row, std::string text)
{
    checkPosition(column, row);
    auto& cell = texts_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    // Setting the same text again sends no notification.
    if (cell == text)
        return;
    cell = std::move(text);
    notifyCell(column, row);
}

void CellModel::setAlignment(CellAlignment alignment)
{
    alignment_ = alignment;
    notifyLayout();
}

void CellModel::setFixedAlignment(CellAlignment alignment)
{
    fixedAlignment_ = alignment;
    notifyLayout();
}

void CellModel::setFocusDraw(bool on)
{
    focusDraw_ = on;
    notifyLayout();
}

void CellModel::setDrawFocusSelected(bool on)
{
    drawFocusSelected_ = on;
    notifyLayout();
}

void CellModel::setGridColour(Colour colour)
{
    gridColour_ = colour;
    notifyLayout();
}

void CellModel::setFixedColour(Colour colour)
{
    fixedColour_ = colour;
    notifyLayout();
}

void CellModel::setFontColour(Colour colour)
{
    fontColour_ = colour;
    notifyLayout();
}

CellRecord* CellModel::lookUp(int column, int row, bool create) const
{
    // records_ only ever grows to match the column count. After columns are removed, old records
    // stay until clearRecords.
    if (records_.size() < texts_.size())
        records_.resize(texts_.size());
    auto& list = records_[static_cast<std::size_t>(column)];
    // The cache holds the last record found or made. Its index stays valid because records are
    // only ever appended, and clearRecords resets it together with the list.
    if (column == cacheColumn_ && row == cacheRow_)
        return &list[cacheIndex_];

    // This is a linear search through the column's records, fine while only a few cells per column
    // have their own look.
    const auto found = std::find_if(list.begin(), list.end(), [row](const CellRecord& r) { return r.row == row; });
    if (found != list.end()) {
        cacheColumn_ = column;
        cacheRow_ = row;
        cacheIndex_ = static_cast<std::size_t>(found - list.begin());
        return &*found;
    }
    if (!create)
        return nullptr;

    // A new record starts from the model's current defaults, so a cell given only a background
    // keeps the default text colour and alignment. Later changes to those defaults do not reach
    // records that already exist.
    CellRecord record;
    record.column = column;
    record.row = row;
    record.alignment = alignment_;
    record.textColour = fontColour_;
    record.background = isFixed(column, row) ? fixedColour_ : gridColour_;
    record.frameColour = gridColour_;
    list.push_back(record);
    cacheColumn_ = column;
    cacheRow_ = row;
    cacheIndex_ = list.size() - 1;
    return &list.back();
}

CellRecord& CellModel::recordFor(int column, int row)
{
    checkPosition(column, row);
    // recordFor creates a record when none exists; findRecord only looks, so reading a plain cell
    // adds nothing.
    return *lookUp(column, row, true);
}

const CellRecord* CellModel::findRecord(int column, int row) const
{
    checkPosition(column, row);
    return lookUp(column, row, false);
}

void CellModel::clearRecords()
{
    records_.clear();
    cacheColumn_ = cacheRow_ = -1;
    notifyLayout();
}

Colour CellModel::textColour(int column, int row) const
{
    const CellRecord* record = findRecord(column, row);
    // Without a record, the getters fall back to the model defaults: fontColour_, weight 1,
    // gridColour_.
    return record ? record->textColour : fontColour_;
}

void CellModel::setTextColour(int column, int row, Colour colour)
{
    recordFor(column, row).textColour = colour;
    notifyCell(column, row);
}

int CellModel::weight(int column, int row) const
{
    const CellRecord* record = findRecord(column, row);
    return record ? record->weight : 1;
}

void CellModel::setWeight(int column, int row, int weight)
{
    recordFor(column, row).weight = weight;
    notifyCell(column, row);
}

Colour CellModel::background(int column, int row) const
{
    const CellRecord* record = findRecord(column, row);
    return record ? record->background : gridColour_;
}

void CellModel::setBackground(int column, int row, Colour colour)
{
    recordFor(column, row).background = colour;
    notifyCell(column, row);
}

void CellModel::setCellAlignment(int column, int row, CellAlignment alignment)
{
    recordFor(column, row).alignment = alignment;
    notifyCell(column, row);
}

void CellModel::setFrame(int column, int row, bool on, FrameBrushStyle style, Colour colour)
{
    CellRecord& record = recordFor(column, row);
    record.frame = on;
    record.frameBrushStyle = style;
    record.frameColour = colour;
    notifyCell(column, row);
}

void CellModel::setFontIndex(int column, int row, int fontIndex)
{
    recordFor(column, row).fontIndex = fontIndex;
    notifyCell(column, row);
}

void CellModel::setDefaultColumnWidth(int width)
{
    defaultColumnWidth_ = std::max(width, 0);
    // Overwrites every width, including widths set one column at a time.
    std::fill(columnWidths_.begin(), columnWidths_.end(), defaultColumnWidth_);
    notifyLayout();
}

int CellModel::columnWidth(int column) const
{
    if (column < 0 || column >= columnCount())
        throw GridRangeError();
    return columnWidths_[static_cast<std::size_t>(column)];
}

void CellModel::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnCount())
        throw GridRangeError();
    // Negative sizes clamp to zero, here and in the other size setters.
    columnWidths_[static_cast<std::size_t>(column)] = std::max(width, 0);
    notifyLayout();
}

void CellModel::setDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(height, 0);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    notifyLayout();
}

int CellModel::rowHeight(int row) const
{
    if (row < 0 || row >= rowCount_)
        throw GridRangeError();
    return rowHeights_[static_cast<std::size_t>(row)];
}

void CellModel::setRowHeight(int row, int height)
{
    if (row < 0 || row >= rowCount_)
        throw GridRangeError();
    rowHeights_[static_cast<std::size_t>(row)] = std::max(height, 0);
    notifyLayout();
}

void CellModel::setGridLineWidth(int width)
{
    gridLineWidth_ = std::max(width, 0);
    notifyLayout();
}

void CellModel::notifyCell(int column, int row)
{
    // Without an observer, changes go unreported.
    if (observer_)
        observer_->cellChanged(column, row);
}

void CellModel::notifyLayout()
{
    if (observer_)
        observer_->layoutChanged();
}

} // namespace zadariv
