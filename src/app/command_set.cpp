/*
 * Builds a QMenuBar and popup menus from MenuEntry tables and ties each leaf item to a named
 * command through handlers_. Items, menus and menu-bar shortcuts are recorded by object name in
 * hashes, where insert keeps only the last entry for a repeated name. Opening handlers run on
 * aboutToShow of a recorded menu and again before a menu-bar shortcut runs, so they can set
 * enabled states before the item runs.
 */
#include "app/command_set.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zadariv {

namespace {

QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

} // namespace

CommandSet::CommandSet(QObject* parent) : QObject(parent) {}

QMenuBar* CommandSet::buildMenuBar(QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuEntry& entry : mainMenuTable()) {
        const QString name = text(entry.name);
        QMenu* topMenu = bar->addMenu(text(entry.caption));
        topMenu->setObjectName(name);
        menus_.insert(name, topMenu);
        // Only the top menu's name is passed, so dropping it down runs only its own opening
        // handler; submenus get no aboutToShow connection.
        connect(topMenu, &QMenu::aboutToShow, this, [this, name] { runOpeningHandlers({name}); });
        addItems(topMenu, entry.children, {name}, true);
    }
    return bar;
}

QMenu* CommandSet::buildPopup(const QString& name, const std::vector<MenuEntry>& items, QWidget* parent)
{
    auto* popup = new QMenu(parent);
    popup->setObjectName(name);
    menus_.insert(name, popup);
    connect(popup, &QMenu::aboutToShow, this, [this, name] { runOpeningHandlers({name}); });
    addItems(popup, items, {name}, false);
    return popup;
}

void CommandSet::addItems(QMenu* menu, const std::vector<MenuEntry>& items, const QStringList& path,
                          bool inMenuBar)
{
    for (const MenuEntry& entry : items) {
        const QString name = text(entry.name);
        // A caption of "-" marks a separator, whose name becomes only its object name.
        if (entry.caption == "-") {
            menu->addSeparator()->setObjectName(name);
            continue;
        }
        if (!entry.children.empty()) {
            QMenu* submenu = menu->addMenu(text(entry.caption));
            submenu->setObjectName(name);
            menus_.insert(name, submenu);
            // Each submenu extends the path, so an item's menuPath lists every enclosing menu.
            addItems(submenu, entry.children, path + QStringList{name}, inMenuBar);
            continue;
        }
        QAction* action = menu->addAction(text(entry.caption));
        action->setObjectName(name);
        action->setData(entry.tag);
        // A menu built after its command was bound offers it at once.
        action->setEnabled(hasHandler(text(entry.command)));
        if (!entry.shortcut.empty()) {
            const QKeySequence sequence(text(entry.shortcut), QKeySequence::PortableText);
            action->setShortcut(sequence);
            // The key itself is taken by takeShortcut, so every control gets the same rule.
            action->setShortcutContext(Qt::WidgetShortcut);
            // Only menu-bar items enter shortcuts_. A popup item keeps its key on the action
            // alone, in widget context.
            if (inMenuBar)
                shortcuts_.emplace_back(sequence, name);
        }
        Item item{action, text(entry.command), entry.tag, path};
        // The Item is copied into the lambda, so a run uses the command and tag fixed at build
        // time.
        connect(action, &QAction::triggered, this, [this, item] { run(item); });
        items_.insert(name, item);
    }
}

void CommandSet::setHandler(const QString& command, Handler handler)
{
    handlers_.insert(command, std::move(handler));
    // Binding a command enables every built item that runs it, overriding an earlier
    // setItemEnabled(false).
    for (const Item& item : std::as_const(items_))
        if (item.command == command)
            item.action->setEnabled(true);
}

void CommandSet::setOpeningHandler(const QString& menuName, std::function<void()> handler)
{
    openingHandlers_.insert(menuName, std::move(handler));
}

void CommandSet::setItemEnabled(const QString& itemName, bool enabled)
{
    const auto it = items_.constFind(itemName);
    if (it != items_.constEnd())
        it->action->setEnabled(enabled && hasHandler(it->command));
}

QAction* CommandSet::action(const QString& itemName) const
{
    const auto it = items_.constFind(itemName);
    return it == items_.constEnd() ? nullptr : it->action;
}

QMenu* CommandSet::menu(const QString& menuName) const
{
    return menus_.value(menuName, nullptr);
}

bool CommandSet::takeShortcut(const QKeySequence& sequence)
{
    // The first matching entry wins, and the key counts as taken even if the item proves disabled.
    for (const auto& [shortcut, name] : shortcuts_) {
        if (shortcut != sequence)
            continue;
        runAsShortcut(name);
        return true;
    }
    return false;
}

void CommandSet::runAsShortcut(const QString& itemName)
{
    const auto found = items_.constFind(itemName);
    if (found == items_.constEnd())
        return;
    // The item is copied before the opening handlers run, so the iterator is not used after them.
    const Item item = *found;
    runOpeningHandlers(item.menuPath);
    // The check follows the opening handlers because they may have just changed the item's state
    // through setItemEnabled.
    if (item.action->isEnabled())
        run(item);
}

void CommandSet::runOpeningHandlers(const QStringList& menuPath)
{
    for (const QString& menuName : menuPath) {
        const auto it = openingHandlers_.constFind(menuName);
        if (it != openingHandlers_.constEnd())
            (*it)();
    }
}

void CommandSet::run(const Item& item)
{
    const auto it = handlers_.constFind(item.command);
    if (it != handlers_.constEnd())
        (*it)(item.tag);
}

} // namespace zadariv
