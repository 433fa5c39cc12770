#include "editor/view/af_edit.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace zadariv {

// ---- Painting

bool TAFEdit::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave && mouseMode_ == MouseMode::None)
        viewport()->setCursor(Qt::ArrowCursor);
    return QAbstractScrollArea::viewportEvent(event);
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
    const int lines = model_.LineCount();
    const PaintSettings settings = paintSettings();
    const bool locked = model_.updateLocked();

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
        LineAttrRecord& attr = model_.LineAttr(row);
        if (attr.wrapPos == 0)
            attr = model_.InitLineAttr(true, 0, model_.DefWrapPos());

        RowInput input;
        input.text = model_.GetLine(row);
        input.attr = attr;
        input.colours = model_.existingColAttrs(row);
        input.lastLine = row == lines - 1;
        input.selection = rowSelection(row);
        // Only the columns of this row that need drawing (a sideways scroll exposes a strip).
        const QRect dirty = (region & rowRect).boundingRect();
        const int regionLeft = std::max(dirty.left(), m.textLeft);
        input.firstColumn = (regionLeft - m.textLeft) / m.cellWidth + left;
        input.lastColumn = (dirty.right() + 1 - m.textLeft + m.cellWidth - 1) / m.cellWidth + left;

        if (OnDrawLine) {
            // The handler runs on the filled row before any text, and what it sets in
            // the line's record and colour list is drawn in this same paint.
            const QRect textRect = rowRect.adjusted(m.textLeft, 0, 0, 0);
            painter.fillRect(textRect, renderer_.colour(rowFill(input, settings)));
            bool defaultDraw = true;
            OnDrawLine(painter, row, textRect,
                       displayString(input.text, indentOf(attr), settings.tabSize, settings.view), defaultDraw);
            if (!defaultDraw)
                continue;
            if (row >= model_.LineCount())
                continue;
            input.text = model_.GetLine(row);
            input.attr = model_.LineAttr(row);
            input.colours = model_.existingColAttrs(row);
        }
        const RowDraw draw = layoutRow(input, settings);
        LineAttrRecord& drawn = model_.LineAttr(row);
        renderer_.paintRow(painter, draw, m, y, left, colSelBrush_, colCr_, drawn.background);

        if (region.intersects(QRect(0, y, m.textLeft, m.rowHeight))) {
            if (i == 0 && topMgn_ > 0)
                painter.fillRect(QRect(0, m.textTop - topMgn_, m.textLeft, topMgn_), renderer_.colour(colLeftMgn_));
            std::string number = formatRowNumber(rowDspFmt_, row + 1);
            bool defaultDraw = true;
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
        if (!locked)
            drawn.repaint = 0;
    }

    if (region.intersects(QRect(0, 0, m.clientWidth, m.textTop))) {
        EditRenderer::RulerInput ruler;
        ruler.visible = (viewOpt_ & voColIndicate) != 0;
        ruler.leftColumn = left;
        ruler.caretColumn = model_.caret().column;
        if (settings.autoFormat && lines > 0) {
            const TSelArea& sel = model_.selection();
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

    // What the input method is composing, at the caret, underlined.
    if (!preedit_.isEmpty()) {
        const QRect caret = caretRect();
        int x = caret.left();
        const int y = m.rowY(model_.caret().row, top);
        QFont font = renderer_.font();
        font.setUnderline(true);
        painter.save();
        painter.setFont(font);
        painter.setClipRect(QRect(m.textLeft, m.textTop, m.clientWidth - m.textLeft, m.clientHeight - m.textTop));
        const QFontMetrics metrics(font);
        int cursorX = x;
        for (qsizetype i = 0; i < preedit_.size(); ++i) {
            const char16_t character = preedit_[i].unicode();
            // The cells the character will take once committed: one for ASCII and
            // half-width kana, two for the rest.
            const int cells = character < 0x80 || (character >= 0xFF61 && character <= 0xFF9F) ? 1 : 2;
            const QRect cell(x, y, cells * m.cellWidth, m.rowHeight);
            painter.fillRect(cell, renderer_.colour(model_.backgroundColor()));
            painter.setPen(renderer_.colour(model_.fontColor()));
            painter.drawText(QPointF(x, y + metrics.ascent()), QString(preedit_[i]));
            x += cells * m.cellWidth;
            if (i + 1 == preeditCursor_)
                cursorX = x;
        }
        if (hasFocus())
            painter.fillRect(QRect(cursorX, y, 1, m.fontHeight), renderer_.colour(model_.fontColor()));
        painter.restore();
    }

    if (mouseMode_ == MouseMode::WrapDrag || mouseMode_ == MouseMode::IndentDrag) {
        const int x = m.columnX(dragColumn_, left);
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(QRect(x, m.textTop, 1, m.clientHeight - m.textTop), Qt::black);
        painter.restore();
    }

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
    viewport()->update(QRect(0, 0, metrics_.clientWidth, metrics_.textTop));
}

void TAFEdit::repaintRows(int from, int to)
{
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
