#pragma once
// Gives the main menu's shortcuts precedence over the grid's and the editor's own keys:
// a key that is a menu shortcut is taken before the focused control sees it, also when
// the item is disabled, so Ctrl+C in the grid copies editor text and never a box.

#include <QKeySequence>
#include <QObject>

class QWidget;

namespace zadariv {

class CommandSet;

class MenuShortcutFilter : public QObject {
    Q_OBJECT
public:
    // Watches key events for widgets inside window; install it on the application.
    MenuShortcutFilter(QWidget* window, CommandSet& commands);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    CommandSet& commands_;
    QKeySequence swallowed_; // the key press that follows a shortcut the menu took
};

} // namespace zadariv
