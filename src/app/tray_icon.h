#pragma once
// One icon in the desktop's notification area, as the desktop offers it. TTaskTray holds
// the rules; this is only the desktop's side, so that tests can stand in for it.

#include <QString>
#include <Qt>

#include <functional>
#include <memory>

class QIcon;
class QMenu;

namespace zadariv {

class TrayIcon {
public:
    virtual ~TrayIcon() = default;

    // Whether the desktop has a notification area to put the icon in now.
    virtual bool areaAvailable() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& tip) = 0;
    // The menu the desktop opens by itself on a right press (some desktops draw it in
    // their own process, so it cannot be opened from here).
    virtual void setContextMenu(QMenu* menu) = 0;
    // False when the desktop refuses the icon.
    virtual bool show() = 0;
    virtual void hide() = 0;

    // Set by the owner: a button pressed or double-clicked on the icon.
    std::function<void(Qt::MouseButton)> pressed;
    std::function<void(Qt::MouseButton)> doubleClicked;
};

// The icon of the desktop the program runs on.
std::unique_ptr<TrayIcon> makeDesktopTrayIcon();

} // namespace zadariv
