#pragma once
// Builds the menus of the command table and binds commands to handlers. A command with
// no handler yet is a command that is not built: its items are shown disabled.
// Shortcuts of the main menu are decided here before any control sees the key.

#include "app/command_table.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace zadariv {

class CommandSet : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int tag)>;

    explicit CommandSet(QObject* parent = nullptr);

    QMenuBar* buildMenuBar(QWidget* parent);
    QMenu* buildPopup(const QString& name, const std::vector<MenuEntry>& items, QWidget* parent);

    void setHandler(const QString& command, Handler handler);
    // Runs before a menu of the menu bar drops down and before its shortcut is taken.
    void setOpeningHandler(const QString& menuName, std::function<void()> handler);
    // Enabled state as an opening handler decides it; an unbuilt command stays disabled.
    void setItemEnabled(const QString& itemName, bool enabled);

    QAction* action(const QString& itemName) const;
    QMenu* menu(const QString& menuName) const;

    // The main-menu shortcut rule: if sequence belongs to a menu-bar item, run the opening
    // handlers of its menus from the top down, then the item's command if it is enabled,
    // and report the key as taken (also when the item is disabled).
    bool takeShortcut(const QKeySequence& sequence);
    // Runs a main-menu item as its shortcut would: its menus' opening handlers decide
    // whether it is enabled. For keys of a control that stand for a menu item.
    void runAsShortcut(const QString& itemName);

private:
    struct Item {
        QAction* action = nullptr;
        QString command;
        int tag = 0;
        QStringList menuPath; // the menus above the item, outermost first
    };

    void addItems(QMenu* menu, const std::vector<MenuEntry>& items, const QStringList& path, bool inMenuBar);
    void runOpeningHandlers(const QStringList& menuPath);
    void run(const Item& item);
    bool hasHandler(const QString& command) const { return handlers_.contains(command); }

    QHash<QString, Item> items_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, Handler> handlers_;
    QHash<QString, std::function<void()>> openingHandlers_;
    std::vector<std::pair<QKeySequence, QString>> shortcuts_; // menu-bar items only
};

} // namespace zadariv
