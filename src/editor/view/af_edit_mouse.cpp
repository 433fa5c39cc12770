/*
 * Handles mouse input on the editor's viewport through mouseMode_. A press in the text starts a
 * character drag, a press in the gutter starts a line selection, and a press on a ruler handle
 * starts a wrap or indent column drag. mouseMoveEvent extends whichever drag is active. While the
 * held pointer stays outside the text area, the autoScroll_ timer runs autoScrollStep, which
 * scrolls and extends the selection. mouseReleaseEvent ends the mode, applies ruler drags to the
 * selected lines, and publishes text or line selections as the primary selection; buttonDown_ and
 * lastMouse_ are shared by all of these. A left press commits any composition first, and a double
 * click selects the range given by doubleClickRange.
 */
#include "editor/view/af_edit.h"

#include "editor/model/display_form.h"
#include "editor/view/line_attr_change.h"
#include "editor/view/scroll_step.h"
#include "editor/view/word_select.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zadariv {
namespace {

// The gutter cursor: the arrow turned to point right, at the line it selects.
const QCursor& reverseArrowCursor()
{
    // Built once, on the first call.
    static const QCursor cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The first point, (15, 0), is the arrow's tip and matches the hotspot given to QCursor
        // below.
        const QPointF arrow[] = {{15, 0}, {15, 15}, {11, 11}, {8, 18}, {6, 17}, {9, 10}, {4, 10}};
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(std::begin(arrow), std::end(arrow))));
        path.closeSubpath();
        painter.fillPath(path, Qt::black);
        painter.setPen(Qt::white);
        painter.drawPath(path);
        painter.end();
        return QCursor(pixmap, 15, 0);
    }();
    return cursor;
}

} // namespace

// ---- Mouse

bool TAFEdit::onSizingHandle(QPoint point) const
{
    const TSelArea& sel = model_.selection();
    // The handles exist only for a line selection, and the first selected line's attributes place
    // them.
    if (areaAt(metrics_, point.x(), point.y()) != Area::Ruler || !sel.HasLines())
        return false;
    const int column = rawCellAt(metrics_, point.x(), point.y(), model_.topRow(), model_.leftColumn()).column;
    const int first = std::clamp(sel.FirstLine(), 0, lastLine());
    const LineAttrRecord& attr = model_.LineAttr(first);
    // A handle is the first line's wrap column or its indent column.
    return column == attr.wrapPos || column == indentOf(attr);
}

Qt::CursorShape TAFEdit::cursorFor(QPoint point) const
{
    switch (areaAt(metrics_, point.x(), point.y())) {
    case Area::Text:
        return Qt::IBeamCursor;
    case Area::Gutter:
        // BitmapCursor marks the gutter; mouseMoveEvent swaps in reverseArrowCursor, because a
        // CursorShape cannot carry the pixmap.
        return Qt::BitmapCursor;
    case Area::Ruler:
        return onSizingHandle(point) ? Qt::SizeHorCursor : Qt::ArrowCursor;
    case Area::Outside:
        return Qt::ArrowCursor;
    case Area::Corner:
        break;
    }
    // The corner keeps whatever cursor is set.
    return viewport()->cursor().shape();
}

void TAFEdit::mousePressEvent(QMouseEvent* event)
{
    // A middle press only pastes at the point: it does not take focus or change the mouse mode.
    if (event->button() == Qt::MiddleButton) {
        pastePrimarySelection(event->position().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // The composition is committed where it stands before the caret moves to the click.
    finishComposition();
    const QPoint point = event->position().toPoint();
    lastMouse_ = point;
    buttonDown_ = true;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const Cell cell = cellAt(metrics_, point.x(), point.y(), model_.topRow(), model_.leftColumn(), model_.LineCount());
    TSelArea& sel = model_.selection();

    switch (areaAt(metrics_, point.x(), point.y())) {
    case Area::Ruler: {
        if (!onSizingHandle(point))
            break;
        const LineAttrRecord& attr = model_.LineAttr(std::clamp(sel.FirstLine(), 0, lastLine()));
        // When both handles share a column, the wrap handle wins. The indent handle starts a drag
        // only if the indent is at most wrapPos - 8; with wrapPos 20 and indent 14, min(14, 12) is
        // 12, so no drag starts.
        if (attr.wrapPos == cell.column)
            mouseMode_ = MouseMode::WrapDrag;
        else if (indentOf(attr) == std::min(cell.column, attr.wrapPos - 8))
            mouseMode_ = MouseMode::IndentDrag;
        else
            break;
        // The dragged column starts at the click; moves change it, and finishRulerDrag applies it
        // on release.
        dragColumn_ = cell.column;
        viewport()->update();
        break;
    }
    case Area::Text: {
        const Position click = model_.SnapToCharacter({cell.column, cell.row}, true);
        // A click in the text ends a line selection, and its rows are repainted before it is
        // cleared.
        if (sel.HasLines()) {
            repaintRows(sel.FirstLine(), sel.LastLine());
            sel.ClearLines();
        }
        // Shift extends the selection from the current caret (B) to the click (A) without moving
        // the caret.
        if (shift) {
            repaintSelectionRows();
            sel.SetAnchorB(model_.clampToText(model_.caret()));
            sel.SetAnchorA(model_.clampToText(click));
            repaintSelectionRows();
        } else {
            repaintSelectionRows();
            const Position at = model_.clampToText(click);
            sel.SetAnchorA(at);
            sel.SetAnchorB(at);
            model_.setCaret(at);
            UpdateCaret();
        }
        mouseMode_ = MouseMode::TextDrag;
        break;
    }
    case Area::Gutter: {
        repaintSelectionRows();
        sel.Collapse();
        // Capped at the last line, so a click below the text selects the last line.
        const int row = std::min(cell.row, lastLine());
        repaintRows(row, row);
        // Shift with a line selection already made keeps its B end and moves only A; otherwise
        // both ends go to this row.
        if (!shift || !sel.HasLines())
            sel.SetLineB(row);
        sel.SetLineA(row);
        model_.updateLineSelectionExtents();
        repaintSelectionRows();
        mouseMode_ = MouseMode::LineSelect;
        // Lets mouseMoveEvent act only when the pointer's row changes.
        lastDragRow_ = row;
        break;
    }
    case Area::Corner:
    case Area::Outside:
        break;
    }
    model_.notifySelectionChange();
    event->accept();
}

void TAFEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    lastMouse_ = point;
    const Cell raw = rawCellAt(metrics_, point.x(), point.y(), model_.topRow(), model_.leftColumn());
    const int top = model_.topRow();
    const int visible = std::max(1, metrics_.visibleRows());
    TSelArea& sel = model_.selection();

    switch (mouseMode_) {
    case MouseMode::None: {
        const Qt::CursorShape shape = cursorFor(point);
        // The gutter's arrow pixmap cannot be given as a shape.
        if (shape == Qt::BitmapCursor)
            viewport()->setCursor(reverseArrowCursor());
        else
            viewport()->setCursor(shape);
        break;
    }
    case MouseMode::LineSelect:
        // lastDragRow_ keeps the raw row, even one outside the text, while the selection itself is
        // clamped to the lines.
        if (buttonDown_ && raw.row != lastDragRow_) {
            viewport()->setCursor(reverseArrowCursor());
            const int row = std::clamp(raw.row, 0, lastLine());
            sel.SetLineA(row);
            // Leaving the visible rows starts the timer, and autoScrollStep carries on the
            // selection from there.
            if (raw.row >= top + visible || raw.row < top)
                autoScroll_.start();
            repaintRows(lastDragRow_, row);
            model_.updateLineSelectionExtents();
            lastDragRow_ = raw.row;
        }
        break;
    case MouseMode::WrapDrag:
        // The wrap column stays at least 8 past the selection's maxIndent.
        dragColumn_ = std::max(raw.column, model_.selection().maxIndent + 8);
        viewport()->update();
        break;
    case MouseMode::IndentDrag:
        // The indent stays between 0 and minWrapPos - 8; with minWrapPos 40, a drag to column 35
        // gives 32.
        dragColumn_ = std::max(0, std::min(raw.column, model_.selection().minWrapPos - 8));
        viewport()->update();
        break;
    case MouseMode::TextDrag: {
        if (!buttonDown_)
            break;
        const Cell cell = cellAt(metrics_, point.x(), point.y(), top, model_.leftColumn(), model_.LineCount());
        Position at = model_.SnapToCharacter({cell.column, cell.row}, true);
        // Capped at widestLineWidth, so a drag far to the right stops at the widest line.
        at.column = std::min(at.column, std::max(model_.widestLineWidth(), 0));
        // Covers below, above, right of the client area and left of the text; each of these starts
        // the timer.
        const bool outside = raw.row >= top + visible || point.y() < metrics_.textTop ||
                             point.x() >= metrics_.clientWidth || point.x() < metrics_.textLeft;
        if (outside)
            autoScroll_.start();
        // If the caret does not move, there is nothing to update.
        if (at == model_.caret())
            break;
        const Position old = model_.caret();
        at = model_.clampToText(at);
        sel.SetAnchorA(at);
        model_.setCaret(at);
        // Only the rows between the old and new caret changed selection.
        repaintRows(old.row, at.row);
        UpdateCaret();
        break;
    }
    }
    model_.notifySelectionChange();
    event->accept();
}

void TAFEdit::autoScrollStep()
{
    // The timer stops itself once the button is up or no selection drag is active.
    if (!buttonDown_ || (mouseMode_ != MouseMode::TextDrag && mouseMode_ != MouseMode::LineSelect)) {
        autoScroll_.stop();
        return;
    }
    const QPoint point = lastMouse_;
    const int top = model_.topRow();
    const int left = model_.leftColumn();
    const int visible = std::max(1, metrics_.visibleRows());
    const int columns = std::max(1, metrics_.visibleColumns());
    const int last = lastLine();
    const Cell raw = rawCellAt(metrics_, point.x(), point.y(), top, left);
    TSelArea& sel = model_.selection();
    const bool below = raw.row >= top + visible;
    const bool above = point.y() < metrics_.textTop;

    if (mouseMode_ == MouseMode::LineSelect) {
        const int step = std::max(1, accelRate_);
        if (below && !(sel.lineA() >= last && top + visible > last)) {
            const int row = std::min(top + visible - 1 + step, last);
            sel.SetLineA(row);
            setTopRowInternal(std::max(0, row - visible + 1));
        } else if (above && (sel.FirstLine() > 0 || top > 0)) {
            const int row = std::max(0, top - step);
            sel.SetLineA(row);
            setTopRowInternal(row);
        } else {
            autoScroll_.stop();
            return;
        }
        model_.updateLineSelectionExtents();
        lastDragRow_ = sel.lineA();
        viewport()->update();
        model_.notifySelectionChange();
        return;
    }

    // A text drag moves by one row or one column per tick.
    Position a = sel.anchorA();
    const int column = std::max(0, raw.column);
    if (below) {
        if (a.row >= last && top + visible > last) {
            autoScroll_.stop();
            return;
        }
        // The first row below the view is taken; with top 100 and 20 rows, that is row 120, and
        // the top becomes 101.
        const int row = std::min(top + visible, last);
        a = model_.clampToText({column, row});
        setTopRowInternal(std::max(0, row - visible + 1));
    } else if (above) {
        if (a.row <= 0 && top <= 0) {
            autoScroll_.stop();
            return;
        }
        const int row = std::max(0, top - 1);
        a = model_.clampToText({column, row});
        setTopRowInternal(row);
    } else if (point.x() >= metrics_.clientWidth) {
        // One column further each step, until the end of the line is in view.
        const int lineEnd = static_cast<int>(model_.displayFormOf(std::clamp(a.row, 0, last)).size());
        // Scrolling right stops once the line's display end fits in the view.
        if (left + columns > lineEnd) {
            autoScroll_.stop();
            return;
        }
        setLeftColumnInternal(left + 1);
        // clampToText may pull A back from the column just past the right edge.
        a = model_.clampToText({left + 1 + columns, a.row});
    } else if (point.x() < metrics_.textLeft) {
        if (a.column <= 0 || left <= 0) {
            autoScroll_.stop();
            return;
        }
        a = model_.clampToText({left - 1, a.row});
        // The left column follows A's clamped column.
        setLeftColumnInternal(a.column);
    } else {
        // The pointer is back over the text, so the timer stops.
        autoScroll_.stop();
        return;
    }
    sel.SetAnchorA(a);
    model_.setCaret(a);
    viewport()->update();
    UpdateCaret();
    model_.notifySelectionChange();
}

// Applies dragColumn_ to each selected line's attributes and then reflows those lines, all in one
// undo group. A read-only model or a missing line selection only repaints.
void TAFEdit::finishRulerDrag(bool wrap)
{
    viewport()->update();
    if (model_.ReadOnly())
        return;
    TSelArea& sel = model_.selection();
    if (!sel.HasLines())
        return;
    const int first = std::clamp(sel.FirstLine(), 0, lastLine());
    const int last = std::clamp(sel.LastLine(), 0, lastLine());
    model_.newUndoGroup();
    // The modifiers are read at release time.
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    // Without Shift, every indent moves by the first line's change; if the first line goes from 4
    // to 8, a line at 10 goes to 14, and a negative result becomes 0.
    const int shiftBy = dragColumn_ - model_.indent(first);
    for (int row = first; row <= last; ++row) {
        LineAttrRecord attr = model_.LineAttr(row);
        if (wrap) {
            attr.wrapPos = static_cast<std::int16_t>(dragColumn_);
        } else {
            // With Shift, every line gets the dragged column itself, limited to its own wrapPos -
            // 8.
            const int indent = shift ? std::min(dragColumn_, attr.wrapPos - 8) : std::max(0, indentOf(attr) + shiftBy);
            attr.indent = static_cast<std::int16_t>(std::max(0, indent));
        }
        attr.repaint = 1;
        changeLineAttr(model_, row, attr);
    }
    // Re-cutting a line adds or removes rows below it: the next selected line is found
    // past them.
    for (int row = first, count = last - first + 1; count > 0 && row <= lastLine(); --count) {
        const int before = model_.LineCount();
        model_.ReflowLine(row);
        // If reflowing adds 2 rows, the next selected line is found at row + 3.
        row = std::max(row, row + 1 + model_.LineCount() - before);
    }
    model_.updateLineSelectionExtents();
    viewport()->update();
}

void TAFEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    buttonDown_ = false;
    autoScroll_.stop();
    const MouseMode mode = mouseMode_;
    mouseMode_ = MouseMode::None;
    switch (mode) {
    case MouseMode::LineSelect:
        // The caret goes to the start of the line after the last selected one, capped at the last
        // line.
        model_.setCaret({0, std::min(model_.selection().LastLine() + 1, lastLine())});
        UpdateCaret();
        break;
    case MouseMode::WrapDrag:
        finishRulerDrag(true);
        break;
    case MouseMode::IndentDrag:
        finishRulerDrag(false);
        break;
    case MouseMode::TextDrag:
        UpdateCaret();
        break;
    case MouseMode::None:
        break;
    }
    model_.notifySelectionChange();
    // Only text and line selections are published; ruler drags are not.
    if (mode == MouseMode::TextDrag || mode == MouseMode::LineSelect)
        publishPrimarySelection();
    event->accept();
}

void TAFEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && point.x() >= leftMgn_ &&
        areaAt(metrics_, point.x(), point.y()) == Area::Text) {
        // If no range is found, TextDrag stays on, and later moves drag the selection from the
        // caret.
        buttonDown_ = true;
        mouseMode_ = MouseMode::TextDrag;
        // The first click of the pair placed the caret; a double click may come alone.
        const Cell cell =
            cellAt(metrics_, point.x(), point.y(), model_.topRow(), model_.leftColumn(), model_.LineCount());
        model_.setCaret(model_.clampToText(model_.SnapToCharacter({cell.column, cell.row}, true)));
        // A found range is selected with B at its start and A at its end, and the mode returns to
        // None so that moves leave it alone.
        if (const auto range = doubleClickRange(model_, model_.caret())) {
            TSelArea& sel = model_.selection();
            repaintSelectionRows();
            sel.SetAnchorB(range->start);
            sel.SetAnchorA(range->end);
            model_.setCaret(range->end);
            mouseMode_ = MouseMode::None;
            repaintSelectionRows();
            UpdateCaret();
            publishPrimarySelection();
        }
    }
    // Called for any left double click, even one outside the text.
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
    model_.notifySelectionChange();
    event->accept();
}

} // namespace zadariv
