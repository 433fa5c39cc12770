/*
 * Keeps the caret, the scroll position and Qt's scroll bars in step. The model holds the top row
 * and left column, and UpdateScrollBars mirrors them into the bars. While settingBars_ is set, bar
 * changes made by this code do not come back through scrollContentsBy. UpdateCaret invalidates the
 * old and new caret cells and compares the caret, top and left it saw last time to decide whether
 * the ruler and bars need updating.
 */
#include "editor/view/af_edit.h"

#include "editor/model/display_form.h"
#include "editor/view/scroll_step.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace zadariv {

// ---- Caret and scrolling

QRect TAFEdit::caretRect() const
{
    const Position caret = model_.caret();
    bool onDoubleByte = false;
    if (caret.row >= 0 && caret.row < model_.LineCount()) {
        const std::string form = model_.displayFormOf(caret.row);
        onDoubleByte = isLeadAt(form, caret.column);
    }
    const CaretShape shape = caretShape(metrics_.fontHeight, model_.insertMode(), onDoubleByte);
    return QRect(metrics_.columnX(caret.column, model_.leftColumn()), metrics_.rowY(caret.row, model_.topRow()),
                 shape.width, shape.height);
}

void TAFEdit::UpdateCaret()
{
    if (model_.updateLocked())
        return;
    const Position caret = model_.caret();
    // A caret above the text or below the last line is left alone unless the free-caret option
    // allows rows past the end; only rows inside the text are snapped to a character boundary.
    if (caret.row < 0 || !(caret.row < model_.LineCount() || model_.hasOption(aoFreeCaret)))
        return;
    if (caret.row < model_.LineCount())
        model_.setCaret(model_.SnapToCharacter(caret, false));
    caretOn_ = true;
    if (hasFocus())
        caretBlink_.start();
    // Both the old and the new caret rectangles are invalidated, widened by a pixel, so the caret
    // is erased where it was.
    viewport()->update(lastCaretRect_.adjusted(-1, -1, 1, 1));
    lastCaretRect_ = caretRect();
    viewport()->update(lastCaretRect_.adjusted(-1, -1, 1, 1));
    if (hasFocus()) {
        syncInputMethod(true);
        if (OnStatusChange)
            OnStatusChange();
    }
    const Position now = model_.caret();
    // The ruler shows the caret column, so it is redrawn when the caret or the horizontal scroll
    // changed.
    if (now.column != lastCaret_.column || model_.leftColumn() != lastLeft_ || now.row != lastCaret_.row)
        viewport()->update(QRect(0, 0, metrics_.clientWidth, metrics_.textTop));
    if (model_.topRow() != lastTop_ || model_.leftColumn() != lastLeft_)
        UpdateScrollBars();
    lastCaret_ = now;
    lastLeft_ = model_.leftColumn();
    lastTop_ = model_.topRow();
}

void TAFEdit::UpdateScrollBars()
{
    // setValue can call back into scrollContentsBy, which returns while settingBars_ is set; a
    // zero row height means the metrics are not ready.
    if (settingBars_ || metrics_.rowHeight <= 0)
        return;
    settingBars_ = true;
    const int lines = model_.LineCount();
    const int visible = std::max(1, metrics_.visibleRows());
    const int top = model_.topRow();
    const Position caret = model_.caret();
    const bool wantVertical = scrollBars_ == TScrollStyle::ssBoth || scrollBars_ == TScrollStyle::ssVertical;
    const bool needVertical = lines >= visible || top > 0 || caret.row >= visible;
    // The range reaches at least the current top and the caret row: 100 lines, 30 visible rows,
    // top 0 and caret row 5 give a range of 0 to 70.
    const int verticalMax = std::max({lines - 1, top + visible - 1, caret.row});
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(top, verticalMax - visible + 1));
    vertical->setPageStep(visible);
    vertical->setSingleStep(1);
    vertical->setValue(top);
    setVerticalScrollBarPolicy(needVertical && wantVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    const int columns = std::max(1, metrics_.visibleColumns());
    const int left = model_.leftColumn();
    const int widest = std::max(model_.DefWrapPos(), model_.widestLineWidth());
    const bool wantHorizontal = scrollBars_ == TScrollStyle::ssBoth || scrollBars_ == TScrollStyle::ssHorizontal;
    const bool needHorizontal = columns < widest || left > 0;
    const int horizontalMax = std::max(widest, caret.column);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(left, horizontalMax - columns + 1));
    horizontal->setPageStep(columns);
    horizontal->setSingleStep(1);
    horizontal->setValue(left);
    setHorizontalScrollBarPolicy(needHorizontal && wantHorizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    settingBars_ = false;
}

void TAFEdit::setTopRowInternal(int row)
{
    row = std::max(0, row);
    if (row == model_.topRow())
        return;
    model_.setTopRow(row);
    viewport()->update();
    UpdateScrollBars();
}

void TAFEdit::setLeftColumnInternal(int column)
{
    column = std::max(0, column);
    const int old = model_.leftColumn();
    if (column == old)
        return;
    model_.setLeftColumn(column);
    // A positive shift moves the text right: going from left column 13 to 10 with 8-pixel cells
    // scrolls by 24 pixels.
    const int shift = (old - column) * metrics_.cellWidth;
    const QRect textArea(metrics_.textLeft, metrics_.textTop, metrics_.clientWidth - metrics_.textLeft,
                         metrics_.clientHeight - metrics_.textTop);
    // Shift what is drawn and paint only the columns that came into view.
    if (std::abs(shift) < textArea.width() / 2)
        viewport()->scroll(shift, 0, textArea);
    else
        viewport()->update(textArea);
    viewport()->update(QRect(0, 0, metrics_.clientWidth, metrics_.textTop));
    UpdateScrollBars();
}

void TAFEdit::scrollToRow(int row)
{
    const int lines = model_.LineCount();
    // The caret row counts as content, so a caret placed below the text can still be scrolled to.
    const int maxTop = std::max({0, lines - 1, model_.caret().row});
    setTopRowInternal(std::clamp(row, 0, std::max(0, maxTop - std::max(1, metrics_.visibleRows()) + 1)));
    UpdateCaret();
}

void TAFEdit::scrollCaretIntoView()
{
    const Position caret = model_.caret();
    const int visible = std::max(1, metrics_.visibleRows());
    int top = model_.topRow();
    // Keeps one row of margin: a caret on the row just above the top, or on the last visible row,
    // scrolls by one. A caret further above becomes the top row, and one further below lands on
    // the second-last row. With two rows or fewer the caret row becomes the top. With top 0, 20
    // rows and caret row 30, the new top is 12.
    if (visible <= 2) {
        top = caret.row;
    } else if (caret.row < top - 1) {
        top = caret.row;
    } else if (caret.row == top - 1) {
        top = top - 1;
    } else if (caret.row == top + visible - 1) {
        top = top + 1;
    } else if (caret.row > top + visible - 1) {
        top = caret.row - visible + 2;
    }
    setTopRowInternal(top);

    const int widest = std::max(model_.widestLineWidth(), model_.DefWrapPos() + 2);
    setLeftColumnInternal(
        leftColumnForCaret(model_.leftColumn(), caret.column, std::max(1, metrics_.visibleColumns()), widest));
}

void TAFEdit::caretMoved()
{
    scrollCaretIntoView();
    UpdateCaret();
}

void TAFEdit::caretMovedStep()
{
    const TSelArea& sel = model_.selection();
    // The anchors are taken before caretMovedByKey changes the selection, so the old stream
    // selection's rows and those between the old and new anchor A get repainted.
    const Position oldA = sel.anchorA();
    const Position oldB = sel.anchorB();
    const bool hadStream = sel.HasStream();
    scrollCaretIntoView();
    UpdateCaret();
    model_.caretMovedByKey(shiftHeld_);
    const Position newA = model_.selection().anchorA();
    if (hadStream)
        repaintRows(std::min(oldA.row, oldB.row), std::max(oldA.row, oldB.row));
    repaintRows(oldA.row, newA.row);
    refreshDirtyRows();
    syncInputMethod(false);
    if (shiftHeld_)
        publishPrimarySelection();
}

void TAFEdit::scrollContentsBy(int, int)
{
    if (settingBars_)
        return;
    const int newTop = verticalScrollBar()->value();
    const int newLeft = horizontalScrollBar()->value();
    if (newTop != model_.topRow()) {
        // Scrolling with the bar takes the caret along unless Shift is held.
        if (barAction_ && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && hasFocus()) {
            const int visible = std::max(1, metrics_.visibleRows());
            Position caret = model_.caret();
            // The caret stays between the new top and the second-last visible row, and not past
            // the last line: new top 50 and 20 visible rows move a caret on row 10 to row 50.
            caret.row = std::clamp(caret.row, newTop, std::max(newTop, newTop + visible - 2));
            caret.row = std::min(caret.row, lastLine());
            model_.setCaret(caret);
        }
        model_.setTopRow(newTop);
        viewport()->update();
    }
    if (newLeft != model_.leftColumn()) {
        // settingBars_ makes the UpdateScrollBars inside setLeftColumnInternal return, since the
        // bar already holds this value.
        settingBars_ = true;
        setLeftColumnInternal(newLeft);
        settingBars_ = false;
    }
    barAction_ = false;
    UpdateCaret();
}

void TAFEdit::verticalBarAction(int action)
{
    barAction_ = true;
    // The step comes from the acceleration counter, which eventFilter resets when a mouse button
    // is released on the vertical bar.
    const int step = ScrollStepCounter::next(accelRate_);
    VScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = VScrollCode::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = VScrollCode::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = VScrollCode::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = VScrollCode::PageDown; break;
    default:
        // Thumb moves return with barAction_ still set, so the following scrollContentsBy also
        // takes the caret along.
        return; // thumb moves: the bar's position is the top row (scrollContentsBy)
    }
    VScrollState state;
    state.topRow = model_.topRow();
    state.caretRow = model_.caret().row;
    state.lineCount = model_.LineCount();
    state.visibleRows = std::max(1, metrics_.visibleRows());
    state.shift = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    const VScrollResult result = verticalScroll(code, step, state);
    barAction_ = false;
    if (result.caretRow != state.caretRow) {
        Position caret = model_.caret();
        caret.row = result.caretRow;
        model_.setCaret(caret);
    }
    if (result.topRow != state.topRow) {
        model_.setTopRow(result.topRow);
        viewport()->update();
    }
    // The bar takes the new top row now, so the action's own step does nothing more.
    UpdateScrollBars();
    UpdateCaret();
}

bool TAFEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::MouseButtonRelease)
        ScrollStepCounter::reset();
    return QAbstractScrollArea::eventFilter(watched, event);
}

void TAFEdit::wheelEvent(QWheelEvent* event)
{
    // Three rows a notch; the caret stays where it is.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    if (notches != 0)
        scrollToRow(model_.topRow() - notches * 3);
    const int horizontal = event->angleDelta().x() / 120;
    if (horizontal != 0)
        setLeftColumnInternal(model_.leftColumn() - horizontal * 3);
    event->accept();
}

void TAFEdit::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    caretOn_ = true;
    caretBlink_.start();
    UpdateCaret();
    UpdateScrollBars();
}

void TAFEdit::focusOutEvent(QFocusEvent* event)
{
    // The input method had its chance to commit before the focus moved; what is left
    // of the composition is dropped.
    finishComposition();
    told_.reset();
    caretBlink_.stop();
    viewport()->update(caretRect().adjusted(-1, -1, 1, 1));
    QAbstractScrollArea::focusOutEvent(event);
}

} // namespace zadariv
