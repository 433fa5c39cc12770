#pragma once
// The main window's menus as data: every item with its name, caption, shortcut and the
// command it runs. Menus and pop-up menus are built from this one table, and items that
// share a command (a menu item and its pop-up twin) name the same command.

#include <string_view>
#include <vector>

namespace zadariv {

struct MenuEntry {
    std::string_view name;     // the item's object name, e.g. "CeCut"
    std::string_view caption;  // "&" marks the access key, "-" is a separator
    std::string_view shortcut; // in QKeySequence's portable text form, empty for none
    std::string_view command;  // the command the item runs; empty for separators and submenus
    int tag = 0;
    std::vector<MenuEntry> children; // a submenu when not empty
};

// The menu bar `MainMenu1`, top-level menus in order.
const std::vector<MenuEntry>& mainMenuTable();
// The pop-up menus of the grid, the editor and the tray icon.
const std::vector<MenuEntry>& gridPopupTable();
const std::vector<MenuEntry>& editorPopupTable();
const std::vector<MenuEntry>& trayPopupTable();

} // namespace zadariv
