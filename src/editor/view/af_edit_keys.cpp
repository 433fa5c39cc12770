#include "editor/view/af_edit.h"

#include "editor/view/scroll_step.h"
#include "store/cp932.h"
#include "store/cp932_codec.h"

#include <QKeyEvent>

#include <algorithm>

namespace zadariv {
namespace {

QString unmappableMessage(const cp932::Encoded& encoded)
{
    return QStringLiteral("次の文字はシフトJISで表せないため「?」に置き換えました：") + encoded.unmappableText();
}

// Keys that only modify others: pressed on their own they neither start nor end a
// selection made with Shift.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_Hyper_L: case Qt::Key_Hyper_R: case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Keyboard

bool TAFEdit::event(QEvent* event)
{
    // Tab and Backtab belong to the text, not to focus movement.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Arrow keys and Tab are the editor's own even when a shortcut uses them.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier) {
            switch (key->key()) {
            case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Tab:
                event->accept();
                return true;
            default:
                break;
            }
        }
    }
    const bool result = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        syncInputMethod(false);
    return result;
}

void TAFEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat())
        shiftHeld_ = false;
    QAbstractScrollArea::keyReleaseEvent(event);
}

void TAFEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool composing = !preedit_.isEmpty();
    const int key = event->key();
    if (key == Qt::Key_Shift && event->isAutoRepeat())
        return;

    if (key == Qt::Key_Shift) {
        // Shift going down starts nothing yet: the navigation key that follows anchors the
        // selection at the caret, not at an earlier click or selection.
        shiftHeld_ = false;
    } else if (isModifierKey(key)) {
        // Ctrl joining a held Shift keeps the selection being made.
    } else if (shift && !composing) {
        if (!shiftHeld_ && isNavigationKey(key)) {
            repaintSelectionRows();
            model_.beginKeySelection();
            refreshDirtyRows();
        }
        shiftHeld_ = true;
    } else {
        shiftHeld_ = false;
    }

    // An auto-repeated key acts up to AccelRate times (at most 4) per repeat.
    const int acts = event->isAutoRepeat() ? std::clamp(accelRate_, 1, 4) : 1;
    bool handled = false;
    for (int i = 0; i < acts; ++i) {
        handled = handleKey(event);
        if (!handled || (!isNavigationKey(key) && key != Qt::Key_Delete))
            break;
    }
    if (!handled)
        handled = handleCharacter(event);
    // Every key ends a held scroll: the next bar action starts again at one row.
    ScrollStepCounter::reset();
    model_.notifySelectionChange();
    if (handled)
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

bool TAFEdit::handleKey(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Clear:
        model_.toggleInsertMode();
        UpdateCaret();
        return true;
    case Qt::Key_PageUp:
        model_.pageUp();
        viewport()->update();
        caretMovedStep();
        return true;
    case Qt::Key_PageDown:
        model_.pageDown();
        viewport()->update();
        caretMovedStep();
        return true;
    case Qt::Key_End:
        model_.end(ctrl);
        caretMovedStep();
        return true;
    case Qt::Key_Home:
        model_.home(ctrl);
        if (model_.leftColumn() != 0)
            setLeftColumnInternal(0);
        caretMovedStep();
        return true;
    case Qt::Key_Left:
        ctrl ? model_.wordLeft() : model_.caretLeft();
        caretMovedStep();
        return true;
    case Qt::Key_Right:
        ctrl ? model_.wordRight() : model_.caretRight();
        caretMovedStep();
        return true;
    case Qt::Key_Up:
        model_.caretUp();
        caretMovedStep();
        return true;
    case Qt::Key_Down:
        model_.caretDown();
        caretMovedStep();
        return true;
    case Qt::Key_Insert:
        if (shift)
            PasteFromClipboard();
        else if (ctrl)
            CopyToClipboard(false);
        else
            model_.toggleInsertMode();
        UpdateCaret();
        if (OnStatusChange)
            OnStatusChange();
        return true;
    case Qt::Key_Delete:
        if (refuseIfReadOnly())
            return true;
        model_.deleteKey(shift);
        UpdateCaret();
        refreshDirtyRows();
        return true;
    default:
        return false;
    }
}

bool TAFEdit::handleCharacter(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool composing = !preedit_.isEmpty();
    switch (event->key()) {
    case Qt::Key_Backspace:
        // With Ctrl only the outdent at the start of an indented line; read-only, only
        // the caret moves.
        shiftHeld_ = false;
        refuseIfReadOnly();
        model_.backspaceKey(ctrl);
        refreshDirtyRows();
        caretMovedStep();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        shiftHeld_ = false;
        // Read-only, not even the indent step: it would change what cannot be saved.
        if (!refuseIfReadOnly())
            model_.Tab();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        shiftHeld_ = false;
        if (!refuseIfReadOnly())
            model_.Enter();
        return true;
    case Qt::Key_Escape:
        shiftHeld_ = false;
        repaintSelectionRows();
        model_.escapeKey();
        viewport()->update();
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    shiftHeld_ = false;
    // Control characters, and anything typed with Ctrl or Alt (a mistyped menu access key),
    // insert nothing.
    if (((ctrl || alt) && !composing) || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F)
        return true;
    if (!refuseIfReadOnly())
        insertTyped(text);
    return true;
}

void TAFEdit::insertTyped(const QString& text)
{
    const cp932::Encoded encoded = cp932::encode(text);
    if (!encoded.lossless())
        report(unmappableMessage(encoded));
    if (!encoded.bytes.empty())
        model_.InsertText(encoded.bytes);
}

} // namespace zadariv
