/*
 * Draws the editor's viewport and decides which parts of it get redrawn. paintView walks the
 * visible rows and builds each row from the model, or from the preedit layout while composing. It
 * lets the owner's callbacks draw on the row, gutter and ruler, then overlays the composition, the
 * drag guide and the caret. The refresh methods turn the model's per-row repaint flags and its
 * repaint-from row into viewport update rectangles, and paintView clears each drawn row's flag
 * again.
 */
#include "editor/view/af_edit.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace zadariv {

// ---- Painting

bool TAFEdit::viewportEvent(QEvent* event)
{
    // A Leave resets the pointer shape only when no drag is under way, so a drag that leaves the
    // viewport keeps its cursor.
    if (event->type() == QEvent::Leave && mouseMode_ == MouseMode::None)
        viewport()->setCursor(Qt::ArrowCursor);
    const bool result = QAbstractScrollArea::viewportEvent(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        syncInputMethod(false);
        break;
    default:
        break;
    }
    return result;
}

void TAFEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    paintView(painter, event->region());
}

void TAFEdit::paintView(QPainter& painter, const QRegion& region)
{
    const CellMetrics& m = metrics_;
    const int top = model_.topRow();
    const int left = model_.leftColumn();
    // While composing, the caret's paragraph is drawn as it will be after the commit.
    const PreeditLayout* composing = preeditLayout_ ? &*preeditLayout_ : nullptr;
    const int lines = composing ? composing->viewLineCount(model_.LineCount()) : model_.LineCount();
    const PaintSettings settings = paintSettings();
    const bool locked = model_.updateLocked();

    // The bound is inclusive, so the partly shown row below the last full one is drawn too; a row
    // starting below the client area ends the loop.
    for (int i = 0; i <= m.visibleRows(); ++i) {
        const int row = top + i;
        const int y = m.rowY(row, top);
        if (y >= m.clientHeight)
            break;
        const QRect rowRect(0, y, m.clientWidth, m.rowHeight);
        if (!region.intersects(rowRect))
            continue;
        if (row >= lines) {
            painter.fillRect(rowRect, renderer_.colour(model_.backgroundColor()));
            continue;
        }
        // Maps the view row either to a line of the composed layout or, with no composition,
        // straight to the model row of the same number.
        const PreeditLayout::Source source = composing ? composing->sourceOf(row) : PreeditLayout::Source{false, row};
        const int modelRow = source.index;

        RowInput input;
        if (source.composed) {
            input.text = composing->line(source.index);
            input.attr = composing->attr(source.index);
            input.colours = composing->colours(source.index);
        } else {
            LineAttrRecord& attr = model_.LineAttr(modelRow);
            // A record with wrap position 0 counts as not set up and is replaced through the
            // reference, so the model keeps the default record from then on.
            if (attr.wrapPos == 0)
                attr = model_.InitLineAttr(true, 0, model_.DefWrapPos());
            input.text = model_.GetLine(modelRow);
            input.attr = attr;
            input.colours = model_.existingColAttrs(modelRow);
        }
        input.lastLine = row == lines - 1;
        // The selection is left out while composing: the composition takes its place.
        input.selection = composing ? RowSelection{} : rowSelection(row);
        // Only the columns of this row that need drawing (a sideways scroll exposes a strip).
        const QRect dirty = (region & rowRect).boundingRect();
        // The first column rounds down and the last rounds the right edge up, both within the text
        // area: with textLeft 40, cellWidth 8 and a dirty span from x 40 to 119, they are 0 and
        // (120-40+7)/8 = 10, each plus the left column.
        const int regionLeft = std::max(dirty.left(), m.textLeft);
        input.firstColumn = (regionLeft - m.textLeft) / m.cellWidth + left;
        input.lastColumn = (dirty.right() + 1 - m.textLeft + m.cellWidth - 1) / m.cellWidth + left;

        if (OnDrawLine && !source.composed) {
            // The handler runs on the filled row before any text, and what it sets in
            // the line's record and colour list is drawn in this same paint.
            const QRect textRect = rowRect.adjusted(m.textLeft, 0, 0, 0);
            painter.fillRect(textRect, renderer_.colour(rowFill(input, settings)));
            bool defaultDraw = true;
            OnDrawLine(painter, modelRow, textRect,
                       displayString(input.text, indentOf(input.attr), settings.tabSize, settings.view), defaultDraw);
            // A handler that clears defaultDraw owns the whole row, so the layout, gutter, wrap
            // line and clearing of the repaint flag are all skipped.
            if (!defaultDraw)
                continue;
            // The handler may have changed the text, so the line is read again, and a row it
            // removed is not drawn.
            if (modelRow >= model_.LineCount())
                continue;
            input.text = model_.GetLine(modelRow);
            input.attr = model_.LineAttr(modelRow);
            input.colours = model_.existingColAttrs(modelRow);
        }
        const RowDraw draw = layoutRow(input, settings);
        const LineAttrRecord drawn = source.composed ? input.attr : model_.LineAttr(modelRow);
        renderer_.paintRow(painter, draw, m, y, left, colSelBrush_, colCr_, drawn.background);

        if (region.intersects(QRect(0, y, m.textLeft, m.rowHeight))) {
            if (i == 0 && topMgn_ > 0)
                painter.fillRect(QRect(0, m.textTop - topMgn_, m.textLeft, topMgn_), renderer_.colour(colLeftMgn_));
            std::string number = formatRowNumber(rowDspFmt_, row + 1);
            bool defaultDraw = true;
            // The gutter is first painted with no number, so a handler draws on a filled cell; the
            // default number goes over it only if the handler left defaultDraw set and row numbers
            // are on.
            renderer_.paintGutter(painter, m, y, std::string(), false, colLeftMgn_, colRowNo_, settings.fontStyle);
            if (OnDrawLeftMgn)
                OnDrawLeftMgn(painter, row, QRect(0, y, m.textLeft, m.rowHeight), number, defaultDraw);
            if (defaultDraw && (viewOpt_ & voRowNum))
                renderer_.paintGutter(painter, m, y, number, true, colLeftMgn_, colRowNo_, settings.fontStyle);
        }
        if (settings.autoFormat && (viewOpt_ & voWrapLine))
            renderer_.paintWrapLine(painter, m, y, m.columnX(drawn.wrapPos, left), markColor_);
        if (row == lines - 1)
            renderer_.fillBelowText(painter, m, y + m.rowHeight, model_.backgroundColor());
        // Clearing the flag keeps refreshDirtyRows from invalidating the row again; under an
        // update lock the flags stay set, and composed rows have no model record to clear.
        if (!locked && !source.composed)
            model_.LineAttr(modelRow).repaint = 0;
    }

    if (region.intersects(QRect(0, 0, m.clientWidth, m.textTop))) {
        EditRenderer::RulerInput ruler;
        ruler.visible = (viewOpt_ & voColIndicate) != 0;
        ruler.leftColumn = left;
        ruler.caretColumn = model_.caret().column;
        if (settings.autoFormat && lines > 0) {
            const TSelArea& sel = model_.selection();
            // The ruler's wrap and indent belong to the first selected line, clamped into the
            // text, or else to the caret's row.
            int reference = sel.HasLines() ? std::clamp(sel.FirstLine(), 0, lines - 1) : model_.caret().row;
            if (reference >= 0 && reference < lines) {
                ruler.wrapPos = model_.LineAttr(reference).wrapPos;
                ruler.indent = model_.indent(reference);
            }
        }
        ruler.number = colColumnNo_;
        ruler.band = colColumnIndi_;
        ruler.colCr = colCr_;
        ruler.background = model_.backgroundColor();
        ruler.style = settings.fontStyle;
        // The owner draws on the filled band; the ruler text always comes after it.
        if (OnDrawColIndi)
            ruler.filled = [&](const QRect& band) { OnDrawColIndi(painter, band); };
        renderer_.paintRuler(painter, m, ruler);
    }

    if (composing)
        paintPreedit(painter);

    // The drag guide inverts the pixels of a one-pixel column from the top of the text down, so it
    // shows on any colour.
    if (mouseMode_ == MouseMode::WrapDrag || mouseMode_ == MouseMode::IndentDrag) {
        const int x = m.columnX(dragColumn_, left);
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(QRect(x, m.textTop, 1, m.clientHeight - m.textTop), Qt::black);
        painter.restore();
    }

    // The caret is skipped during composition, which draws its own cursor, and while blinked off;
    // XOR with white inverts the cell, and a caret whose corner lies outside the text area is not
    // drawn.
    if (hasFocus() && caretOn_ && preedit_.isEmpty()) {
        const QRect caret = caretRect();
        if (caret.left() >= m.textLeft && caret.top() >= m.textTop && caret.left() < m.clientWidth &&
            caret.top() < m.clientHeight) {
            painter.save();
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(caret, Qt::white);
            painter.restore();
        }
    }
}

void TAFEdit::paintPreedit(QPainter& painter)
{
    const CellMetrics& m = metrics_;
    const int top = model_.topRow();
    const int left = model_.leftColumn();
    const auto& placed = preeditLayout_->characters();
    const QFont& font = renderer_.font();
    const QFontMetrics metrics(font);
    const QColor text = renderer_.colour(model_.fontColor());
    const QColor background = renderer_.colour(model_.backgroundColor());
    painter.save();
    painter.setFont(font);
    painter.setClipRect(QRect(m.textLeft, m.textTop, m.clientWidth - m.textLeft, m.clientHeight - m.textTop));
    // Each character is drawn whole in its own cells, so a character outside the first
    // plane (an emoji) is one glyph, and the underline runs on under the next one.
    for (std::size_t i = 0; i < composed_.size() && i < placed.size(); ++i) {
        const ComposedCharacter& character = composed_[i];
        const int x = m.columnX(placed[i].at.column, left);
        const int y = m.rowY(placed[i].at.row, top);
        const QRect cells(x, y, placed[i].cells * m.cellWidth, m.rowHeight);
        painter.fillRect(cells, character.background.isValid() ? character.background : background);
        const QColor ink = character.foreground.isValid() ? character.foreground : text;
        painter.setPen(ink);
        painter.drawText(QPointF(x, y + metrics.ascent()), character.text);
        const int thickness = character.thick ? 2 : 1;
        // The underline starts fontHeight below the row top and is two pixels thick for a thick
        // segment, one otherwise.
        painter.fillRect(QRect(x, y + m.fontHeight, cells.width(), thickness), ink);
    }
    if (hasFocus() && preeditCursorVisible_) {
        const Cell cursor = preeditLayout_->cursorAt(preeditCursor_);
        painter.fillRect(QRect(m.columnX(cursor.column, left), m.rowY(cursor.row, top), 1, m.fontHeight), text);
    }
    painter.restore();
}

void TAFEdit::refreshNeeded(bool full)
{
    if (full) {
        viewport()->update();
        model_.clearRepaintFromRow();
        return;
    }
    refreshDirtyRows();
}

void TAFEdit::refreshDirtyRows()
{
    const int top = model_.topRow();
    const int from = model_.repaintFromRow();
    const int lines = model_.LineCount();
    // Rows above the repaint-from row are invalidated singly when flagged, the last line always,
    // since its fill reaches below the text; from the first row at or past it, everything to the
    // bottom is one rectangle. With top 10 and repaintFromRow 14, rows 10 to 13 are checked
    // singly.
    for (int row = top; row <= top + metrics_.visibleRows(); ++row) {
        if (row >= from) {
            const int y = metrics_.rowY(row, top);
            viewport()->update(QRect(0, y, metrics_.clientWidth, metrics_.clientHeight - y));
            break;
        }
        if (row < lines && (model_.LineAttr(row).repaint || row == lines - 1))
            repaintRows(row, row);
    }
    model_.clearRepaintFromRow();
    // The ruler band is always invalidated, since the caret column it shows may have changed.
    viewport()->update(QRect(0, 0, metrics_.clientWidth, metrics_.textTop));
}

void TAFEdit::repaintRows(int from, int to)
{
    // Either order is accepted and the range is clamped to the visible rows; one wholly off screen
    // invalidates nothing. With top 20 and 30 visible rows, repaintRows(50, 5) covers rows 20 to
    // 50.
    if (from > to)
        std::swap(from, to);
    const int top = model_.topRow();
    from = std::max(from, top);
    to = std::min(to, top + metrics_.visibleRows());
    if (from > to)
        return;
    const int y = metrics_.rowY(from, top);
    viewport()->update(QRect(0, y, metrics_.clientWidth, (to - from + 1) * metrics_.rowHeight));
}

void TAFEdit::repaintSelectionRows()
{
    const TSelArea& sel = model_.selection();
    if (sel.HasStream())
        repaintRows(sel.SelStart().row, sel.SelEnd().row);
    if (sel.HasLines())
        repaintRows(sel.FirstLine(), sel.LastLine());
}

} // namespace zadariv
