#include "app/menu_shortcut_filter.h"

#include "app/command_set.h"

#include <QKeyEvent>
#include <QWidget>

namespace zadariv {

namespace {

QKeySequence sequenceOf(const QKeyEvent& event)
{
    return QKeySequence(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
}

} // namespace

MenuShortcutFilter::MenuShortcutFilter(QWidget* window, CommandSet& commands)
    : QObject(window), window_(window), commands_(commands)
{
}

bool MenuShortcutFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence sequence = sequenceOf(*key);
    if (event->type() == QEvent::KeyPress) {
        // The override below claimed the key so that no shortcut map fires it twice;
        // the key press that Qt then delivers belongs to the menu, not to the control.
        if (!swallowed_.isEmpty() && sequence == swallowed_) {
            swallowed_ = QKeySequence();
            return true;
        }
        return false;
    }
    swallowed_ = QKeySequence();
    if (!commands_.takeShortcut(sequence))
        return false;
    swallowed_ = sequence;
    key->accept();
    return true;
}

} // namespace zadariv
