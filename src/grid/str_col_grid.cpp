/*
 * Paints a CellModel in a scroll area and turns keys and mouse into moves of the current cell, the
 * selection, scrolling and column or row sizing. Layout is held as Spans (index, pixel start,
 * size) of the header and scrolled columns and rows, cached and dropped whenever the first
 * scrolled cell, a size or the viewport changes; cellRect, cellAt, painting and sizingEdge all
 * read these lists. Moves of the current cell go through moveCurrent, which asks selectCell,
 * updates current_ and anchor_, then scrolls. The model reports changes back through cellChanged
 * and layoutChanged.
 */
#include "grid/str_col_grid.h"

#include "grid/cell_look.h"
#include "grid/system_colours.h"
#include "store/cp932_codec.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cstdlib>

namespace zadariv {

namespace {

// How close to a column or row edge a press starts sizing it.
constexpr int sizingReach = 3;

// Maps each frame brush style one for one onto a Qt pattern; the return after the switch covers a
// value outside the enumerators.
Qt::BrushStyle qtBrushStyle(FrameBrushStyle style)
{
    switch (style) {
    case FrameBrushStyle::Solid: return Qt::SolidPattern;
    case FrameBrushStyle::Clear: return Qt::NoBrush;
    case FrameBrushStyle::Horizontal: return Qt::HorPattern;
    case FrameBrushStyle::Vertical: return Qt::VerPattern;
    case FrameBrushStyle::ForwardDiagonal: return Qt::FDiagPattern;
    case FrameBrushStyle::BackwardDiagonal: return Qt::BDiagPattern;
    case FrameBrushStyle::Cross: return Qt::CrossPattern;
    case FrameBrushStyle::DiagonalCross: return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

} // namespace

TStrColGrid::TStrColGrid(int columnCount, int rowCount, QWidget* parent)
    : QAbstractScrollArea(parent), model_(columnCount, rowCount)
{
    // Model changes now reach cellChanged and layoutChanged below.
    model_.setObserver(this);
    // Starts on the first non-header cell with a one-cell selection, set directly without asking
    // selectCell.
    current_ = anchor_ = {model_.fixedColumns(), model_.fixedRows()};
    setFirstScrolled(model_.fixedColumns(), model_.fixedRows());
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Computes the scroll ranges from the model's sizes and clamps the first scrolled column and
    // row into them.
    updateScrollBars();
}

int TStrColGrid::addFont(const QFont& font)
{
    fonts_.append(font);
    // The returned index is what a cell record's fontIndex names.
    return static_cast<int>(fonts_.size()) - 1;
}

int TStrColGrid::fontPixelHeight() const
{
    // Measures the grid's own font, not any font in fonts_.
    return QFontMetrics(font()).height();
}

GridRange TStrColGrid::selection() const
{
    // Orders the corners so left <= right and top <= bottom: anchor (5, 9) and current (2, 3) give
    // columns 2..5, rows 3..9.
    return {std::min(anchor_.column, current_.column), std::min(anchor_.row, current_.row),
            std::max(anchor_.column, current_.column), std::max(anchor_.row, current_.row)};
}

bool TStrColGrid::setCurrentCell(int column, int row)
{
    if (!model_.contains(column, row))
        throw GridRangeError();
    return moveCurrent({column, row}, true, false);
}

bool TStrColGrid::moveCurrent(GridCell target, bool moveAnchor, bool askAlways)
{
    // askAlways makes a move onto the current cell ask too; a refusal returns false and leaves
    // current_, anchor_ and scrolling unchanged.
    if (target != current_ || askAlways) {
        bool canSelect = true;
        emit selectCell(target.column, target.row, canSelect);
        if (!canSelect)
            return false;
    }
    current_ = target;
    if (moveAnchor)
        anchor_ = target;
    // Scrolls only after the cell is set, so the repaint shows the new position.
    scrollIntoView(target);
    viewport()->update();
    return true;
}

GridCell TStrColGrid::clampToBoxes(GridCell cell) const
{
    // The std::max keeps std::clamp's lower bound not above its upper one: with only the header
    // column, columnCount() - 1 is 0, the upper bound becomes 1, and the cell lands on column 1.
    cell.column = std::clamp(cell.column, model_.fixedColumns(), std::max(model_.fixedColumns(), model_.columnCount() - 1));
    cell.row = std::clamp(cell.row, model_.fixedRows(), std::max(model_.fixedRows(), model_.rowCount() - 1));
    return cell;
}

void TStrColGrid::setFirstScrolled(int column, int row)
{
    leftCol_ = column;
    topRow_ = row;
    // The span starts depend on leftCol_ and topRow_, so both caches are dropped on every call.
    columnSpans_.reset();
    rowSpans_.reset();
}

const std::vector<TStrColGrid::Span>& TStrColGrid::visibleColumns() const
{
    if (columnSpans_)
        return *columnSpans_;
    // Header columns come first from x = 0, then columns from leftCol_ until x reaches the
    // viewport width, so the last span may reach past the right edge. Each column is followed by a
    // grid line: header 48 wide with a 2-pixel line puts the first scrolled column at 50.
    std::vector<Span>& spans = columnSpans_.emplace();
    const int line = model_.gridLineWidth();
    const int limit = viewport()->width();
    int x = 0;
    for (int c = 0; c < std::min(model_.fixedColumns(), model_.columnCount()); ++c) {
        spans.push_back({c, x, model_.columnWidth(c)});
        x += model_.columnWidth(c) + line;
    }
    // Stops at the first column that would start at or past the viewport's width.
    for (int c = leftCol_; c < model_.columnCount() && x < limit; ++c) {
        spans.push_back({c, x, model_.columnWidth(c)});
        x += model_.columnWidth(c) + line;
    }
    return spans;
}

const std::vector<TStrColGrid::Span>& TStrColGrid::visibleRows() const
{
    if (rowSpans_)
        return *rowSpans_;
    // Built like visibleColumns, with heights and the viewport's height.
    std::vector<Span>& spans = rowSpans_.emplace();
    const int line = model_.gridLineWidth();
    const int limit = viewport()->height();
    int y = 0;
    for (int r = 0; r < std::min(model_.fixedRows(), model_.rowCount()); ++r) {
        spans.push_back({r, y, model_.rowHeight(r)});
        y += model_.rowHeight(r) + line;
    }
    for (int r = topRow_; r < model_.rowCount() && y < limit; ++r) {
        spans.push_back({r, y, model_.rowHeight(r)});
        y += model_.rowHeight(r) + line;
    }
    return spans;
}

QRect TStrColGrid::cellRect(int column, int row) const
{
    const auto& columns = visibleColumns();
    const auto& rows = visibleRows();
    const auto c = std::find_if(columns.begin(), columns.end(), [column](const Span& s) { return s.index == column; });
    const auto r = std::find_if(rows.begin(), rows.end(), [row](const Span& s) { return s.index == row; });
    // A column or row not in the visible lists gives an empty QRect, which callers test with
    // isEmpty.
    if (c == columns.end() || r == rows.end())
        return {};
    return QRect(c->start, r->start, c->size, r->size);
}

std::optional<GridCell> TStrColGrid::cellAt(const QPoint& position) const
{
    const int line = model_.gridLineWidth();
    // Each span claims its cell plus the grid line after it, so a click on a line counts for the
    // cell to its left or above.
    const auto hit = [line](const std::vector<Span>& spans, int p) -> std::optional<int> {
        for (const Span& s : spans)
            if (p >= s.start && p < s.start + s.size + line)
                return s.index;
        return std::nullopt;
    };
    // Points past the last visible span, or outside the viewport, give no cell.
    const auto column = hit(visibleColumns(), position.x());
    const auto row = hit(visibleRows(), position.y());
    if (!column || !row)
        return std::nullopt;
    return GridCell{*column, *row};
}

void TStrColGrid::updateScrollBars()
{
    // The last first-column (first-row) that still fills the view: scrolling stops
    // when the last column (row) is in sight.
    const auto lastFirst = [this](int fixed, int count, int available, auto size) {
        const int line = model_.gridLineWidth();
        int first = count - 1;
        int used = first >= fixed ? size(first) + line : 0;
        while (first - 1 >= fixed && used + size(first - 1) + line <= available) {
            --first;
            used += size(first) + line;
        }
        return std::max(first, fixed);
    };
    int fixedWidth = 0;
    for (int c = 0; c < std::min(model_.fixedColumns(), model_.columnCount()); ++c)
        fixedWidth += model_.columnWidth(c) + model_.gridLineWidth();
    int fixedHeight = 0;
    for (int r = 0; r < std::min(model_.fixedRows(), model_.rowCount()); ++r)
        fixedHeight += model_.rowHeight(r) + model_.gridLineWidth();

    const int maxLeft = lastFirst(model_.fixedColumns(), model_.columnCount(), viewport()->width() - fixedWidth,
                                  [this](int c) { return model_.columnWidth(c); });
    const int maxTop = lastFirst(model_.fixedRows(), model_.rowCount(), viewport()->height() - fixedHeight,
                                 [this](int r) { return model_.rowHeight(r); });
    // Pulls the current scroll position into the new range, as after rows are removed or the
    // viewport grows.
    setFirstScrolled(std::clamp(leftCol_, model_.fixedColumns(), maxLeft), std::clamp(topRow_, model_.fixedRows(), maxTop));

    // setRange and setValue can make Qt call scrollContentsBy; the flag keeps it from reading
    // half-updated bars and overwriting leftCol_ and topRow_.
    syncingScrollBars_ = true;
    horizontalScrollBar()->setRange(model_.fixedColumns(), maxLeft);
    // The page step leaves out the header columns and the last visible column, which may be cut
    // off at the right edge; it is at least 1.
    horizontalScrollBar()->setPageStep(std::max(1, static_cast<int>(visibleColumns().size()) - model_.fixedColumns() - 1));
    horizontalScrollBar()->setValue(leftCol_);
    verticalScrollBar()->setRange(model_.fixedRows(), maxTop);
    verticalScrollBar()->setPageStep(pageRows());
    verticalScrollBar()->setValue(topRow_);
    syncingScrollBars_ = false;
}

void TStrColGrid::scrollContentsBy(int, int)
{
    if (syncingScrollBars_)
        return;
    // Bar values are column and row indexes, not pixels, so they become the first scrolled column
    // and row directly and Qt's pixel deltas are ignored.
    setFirstScrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->update();
}

int TStrColGrid::pageRows() const
{
    int rows = 0;
    // Counts only non-header rows whose bottom lies inside the viewport; a partly shown last row
    // does not count.
    for (const Span& s : visibleRows())
        if (s.index >= model_.fixedRows() && s.start + s.size <= viewport()->height())
            ++rows;
    // At least 1, so PageUp and PageDown always move when there is room.
    return std::max(rows, 1);
}

void TStrColGrid::scrollIntoView(GridCell cell)
{
    const auto fullyVisible = [](const std::vector<Span>& spans, int index, int limit) {
        return std::any_of(spans.begin(), spans.end(),
                           [&](const Span& s) { return s.index == index && s.start + s.size <= limit; });
    };
    // Header columns and rows never scroll, so only box cells adjust the view.
    if (cell.column >= model_.fixedColumns()) {
        // A cell before the view becomes the first scrolled one; a cell after it is reached by
        // stepping the first column one at a time until the cell fits wholly, stopping on the cell
        // itself when it is wider than the view. Each step resets the cache, so the spans are
        // rebuilt every time.
        if (cell.column < leftCol_)
            setFirstScrolled(cell.column, topRow_);
        while (leftCol_ < cell.column && !fullyVisible(visibleColumns(), cell.column, viewport()->width()))
            setFirstScrolled(leftCol_ + 1, topRow_);
    }
    if (cell.row >= model_.fixedRows()) {
        if (cell.row < topRow_)
            setFirstScrolled(leftCol_, cell.row);
        while (topRow_ < cell.row && !fullyVisible(visibleRows(), cell.row, viewport()->height()))
            setFirstScrolled(leftCol_, topRow_ + 1);
    }
    // Keeps the bars in step with the new first column and row.
    updateScrollBars();
}

void TStrColGrid::cellChanged(int column, int row)
{
    // A cell scrolled out of view has an empty rect and needs no repaint.
    const QRect rect = cellRect(column, row);
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void TStrColGrid::layoutChanged()
{
    // Fewer rows or columns: the current cell stays inside without asking, as there is
    // no box left to select where it was.
    current_ = clampToBoxes(current_);
    anchor_ = clampToBoxes(anchor_);
    // Counts or sizes may have changed, so the spans are rebuilt before the scroll ranges are
    // recomputed from them.
    columnSpans_.reset();
    rowSpans_.reset();
    updateScrollBars();
    viewport()->update();
}

void TStrColGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The visible spans stop at the viewport's size, so a resize changes them and the scroll
    // ranges.
    columnSpans_.reset();
    rowSpans_.reset();
    updateScrollBars();
}

void TStrColGrid::changeEvent(QEvent* event)
{
    // Colours are resolved from the palette only while painting, so a font or palette change needs
    // just a repaint.
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
}

void TStrColGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Whether the grid has the focus changes how the current cell and the selection are drawn, so
    // the whole viewport is repainted.
    viewport()->update();
}

void TStrColGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TStrColGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    const QRect dirty = event->rect();
    // The grid colour fills the damaged area first; beyond the last column and row it is what
    // stays visible.
    painter.fillRect(dirty, resolveColour(model_.gridColour(), pal));

    const auto& columns = visibleColumns();
    const auto& rows = visibleRows();
    if (columns.empty() || rows.empty())
        return;
    const int line = model_.gridLineWidth();
    // Inside the table, cells are painted over a Mid fill, so the grid lines between them show the
    // palette's Mid colour.
    const QRect table(0, 0, columns.back().start + columns.back().size + line, rows.back().start + rows.back().size + line);
    painter.fillRect(table & dirty, pal.color(QPalette::Mid));

    for (const Span& r : rows)
        for (const Span& c : columns) {
            // Only cells that touch the damaged area are painted.
            const QRect rect(c.start, r.start, c.size, r.size);
            if (rect.intersects(dirty))
                paintCell(painter, c.index, r.index, rect);
        }
}

void TStrColGrid::paintCell(QPainter& painter, int column, int row, const QRect& rect)
{
    const QPalette& pal = palette();
    CellDrawState state;
    state.fixed = model_.isFixed(column, row);
    // Header cells are never drawn as selected; the focused look needs the grid to have the input
    // focus.
    state.selected = !state.fixed && selection().contains(column, row);
    state.focused = hasFocus() && current_ == GridCell{column, row};
    const CellLook look = cellLook(model_, column, row, state, hasFocus());

    painter.save();
    // The clip keeps the frame and any overflowing text inside the cell.
    painter.setClipRect(rect);
    painter.fillRect(rect, resolveColour(look.background, pal));
    if (look.frame) {
        const QColor frame = resolveColour(look.frameColour, pal);
        painter.setPen(frame);
        painter.setBrush(QBrush(frame, qtBrushStyle(look.frameBrushStyle)));
        // With a one-pixel pen drawRect covers one pixel more than the width and height, so the
        // rect is shrunk by one to stay inside the cell.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }

    const std::string& bytes = model_.text(column, row);
    if (!bytes.empty()) {
        // A font index outside fonts_, such as -1, uses the grid's own font.
        const QFont& cellFont = look.fontIndex >= 0 && look.fontIndex < fonts_.size() ? fonts_[look.fontIndex] : font();
        Colour text = resolvedValue(look.textColour, pal);
        // Mark and band colours stay as the user chose them, whatever the text colour
        // (the theme's, dark red for protection, blue for the current box): where the
        // two do not contrast enough, black or white takes the text's place.
        text = legibleTextColour(text, resolvedValue(look.background, pal));
        painter.setFont(cellFont);
        painter.setPen(resolveColour(text, pal));
        // Only the part that is kept is decoded from code page 932; a part shorter than the bytes
        // means the text was cut.
        const std::string_view part = shownCellText(bytes, rect.width());
        const QString shown = cp932::decode(part);
        const QFontMetrics metrics(cellFont);
        // A cut text overflows the cell whatever its alignment; its start is what shows.
        const CellAlignment alignment = part.size() < bytes.size() ? CellAlignment::Left : look.alignment;
        const int x = textLeft(alignment, rect.left(), rect.left() + rect.width(), metrics.horizontalAdvance(shown));
        // The baseline sits 2 pixels below the cell's top plus the font's ascent.
        const int baseline = rect.top() + 2 + metrics.ascent();
        // Weight 2 draws the text twice, one pixel apart; a weight below 1 still draws once.
        for (int i = 0; i < std::max(look.weight, 1); ++i)
            painter.drawText(x + i, baseline, shown);
    }
    painter.restore();

    // Drawn after the clip is restored, over the text and background.
    if (state.focused) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect;
        option.backgroundColor = resolveColour(look.background, pal);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    if (look.bevel) {
        const QColor light = resolveColour(colours::buttonHighlight, pal);
        // One-pixel bevel: top and left edges light, bottom and right a fixed grey; rect.bottom()
        // and rect.right() are the last pixels inside the cell.
        const QColor shadow(0x80, 0x80, 0x80);
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), light);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), light);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), shadow);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), shadow);
    }
}

void TStrColGrid::keyPressEvent(QKeyEvent* event)
{
    GridCell target = current_;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up: --target.row; break;
    case Qt::Key_Down: ++target.row; break;
    case Qt::Key_Left: --target.column; break;
    case Qt::Key_Right: ++target.column; break;
    case Qt::Key_PageUp: target.row -= pageRows(); break;
    case Qt::Key_PageDown: target.row += pageRows(); break;
    // Home goes to the first box column, with Control also to the first box row; End does the same
    // towards the last column and row.
    case Qt::Key_Home:
        if (control)
            target.row = model_.fixedRows();
        target.column = model_.fixedColumns();
        break;
    case Qt::Key_End:
        if (control)
            target.row = model_.rowCount() - 1;
        target.column = model_.columnCount() - 1;
        break;
    default:
        // Not a scroll-area key: let it travel on to whoever handles it.
        event->ignore();
        return;
    }
    // Clamping turns a step past an edge into no move: Up on row 1 gives row 0, clamped back to 1,
    // so selectCell is not asked.
    target = clampToBoxes(target);
    // Shift keeps the anchor so the selection grows; without it the selection collapses onto the
    // new cell.
    if (target != current_)
        moveCurrent(target, !(event->modifiers() & Qt::ShiftModifier), false);
    // Accepted even when nothing moved, so a navigation key does not travel on to a parent.
    event->accept();
}

std::optional<TStrColGrid::Span> TStrColGrid::sizingEdge(const QPoint& position, Sizing& kind) const
{
    const int line = model_.gridLineWidth();
    const auto nearEdge = [&](const std::vector<Span>& spans, int p) -> std::optional<Span> {
        std::optional<Span> found;
        for (const Span& s : spans)
            if (std::abs(p - (s.start + s.size + line / 2)) <= sizingReach)
                found = s; // the later one, so a squeezed column can be widened again
        return found;
    };
    const auto& columns = visibleColumns();
    const auto& rows = visibleRows();
    // Column edges count only inside the header row, row edges only inside the header column.
    int headerHeight = 0;
    for (const Span& s : rows)
        if (s.index < model_.fixedRows())
            headerHeight = s.start + s.size;
    int headerWidth = 0;
    for (const Span& s : columns)
        if (s.index < model_.fixedColumns())
            headerWidth = s.start + s.size;

    // Column edges are tested first, so in the corner cell a column edge wins over a row edge.
    if (position.y() >= 0 && position.y() < headerHeight)
        if (auto edge = nearEdge(columns, position.x())) {
            kind = Sizing::Column;
            return edge;
        }
    if (position.x() >= 0 && position.x() < headerWidth)
        if (auto edge = nearEdge(rows, position.y())) {
            kind = Sizing::Row;
            return edge;
        }
    kind = Sizing::None;
    return std::nullopt;
}

void TStrColGrid::mousePressEvent(QMouseEvent* event)
{
    // Focus comes first, so the cell is painted in the focused look.
    setFocus(Qt::MouseFocusReason);
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        Sizing kind = Sizing::None;
        if (const auto edge = sizingEdge(position, kind)) {
            // A press near an edge only starts sizing: a 64-pixel column grabbed at x = 200 stores
            // 136, and moving to 230 makes it 94 wide.
            sizing_ = kind;
            sizingIndex_ = edge->index;
            // Keep the edge where it was grabbed: the size follows the pointer's travel.
            sizingStart_ = (kind == Sizing::Column ? position.x() : position.y()) - edge->size;
            return;
        }
    }
    const auto cell = cellAt(position);
    if (!cell)
        return;
    // Right-button presses and presses on header cells leave the current cell alone but still send
    // cellPressed.
    if (event->button() == Qt::LeftButton && !model_.isFixed(cell->column, cell->row)) {
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        moveCurrent(*cell, !extend, true);
        // Later moves with the left button held extend the selection from here.
        selecting_ = true;
    }
    // Sent also when selectCell refused the move.
    emit cellPressed(cell->column, cell->row, event->button());
}

void TStrColGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // A handler may have shown a dialog that swallowed the release: no button, no drag.
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    if (sizing_ != Sizing::None && leftHeld) {
        // Never below 1 pixel; the model reports the new size back through layoutChanged, which
        // rebuilds the spans and repaints.
        if (sizing_ == Sizing::Column)
            model_.setColumnWidth(sizingIndex_, std::max(position.x() - sizingStart_, 1));
        else
            model_.setRowHeight(sizingIndex_, std::max(position.y() - sizingStart_, 1));
        return;
    }
    // Reached when no sizing is under way or the button is no longer held, so a stale sizing drag
    // ends here.
    sizing_ = Sizing::None;
    if (selecting_ && leftHeld) {
        GridCell target = current_;
        if (const auto cell = cellAt(position))
            target = *cell;
        // Past an edge of the view the range grows one cell at a time, scrolling along.
        if (position.x() >= viewport()->width())
            target.column = current_.column + 1;
        else if (position.x() < 0)
            target.column = current_.column - 1;
        if (position.y() >= viewport()->height())
            target.row = current_.row + 1;
        else if (position.y() < 0)
            target.row = current_.row - 1;
        // Clamped so a drag past the grid's edge stays on the last box.
        target = clampToBoxes(target);
        if (target != current_)
            moveCurrent(target, false, false);
        return;
    }
    selecting_ = false;

    Sizing kind = Sizing::None;
    sizingEdge(position, kind);
    // The row cursor is picked for any kind other than Column, but only applied when an edge is
    // actually near.
    const Qt::CursorShape wanted = kind == Sizing::Column ? Qt::SplitHCursor : Qt::SplitVCursor;
    // Only a sizing cursor we set is ours to take back; a cursor a container set stays.
    if (kind != Sizing::None) {
        viewport()->setCursor(wanted);
        sizingCursor_ = true;
    } else if (sizingCursor_) {
        viewport()->unsetCursor();
        sizingCursor_ = false;
    }
}

void TStrColGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // A release ends sizing and drag selection; the selection stays as it is.
    sizing_ = Sizing::None;
    selecting_ = false;
    event->accept();
}

} // namespace zadariv
