#pragma once
// The program's icon in the desktop's notification area, as a small reusable class:
// each icon of the process has an identifier of its own, and the icon is shown only
// while Registered is on and an image is set. Misuse and a refusing desktop raise
// TrayError with a message for the user.

#include "app/tray_icon.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace zadariv {

class TrayError : public std::runtime_error {
public:
    explicit TrayError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class TTaskTray {
public:
    // The most of a tooltip, in bytes of code page 932, that reaches the notification area.
    static constexpr int tipBytes = 63;

    // Takes the identifier after the highest one in use (1 for the first icon).
    explicit TTaskTray(std::unique_ptr<TrayIcon> icon);
    ~TTaskTray();
    TTaskTray(const TTaskTray&) = delete;
    TTaskTray& operator=(const TTaskTray&) = delete;

    const QIcon& Icon() const { return image_; }
    // A null image takes a shown icon away and unregisters it.
    void setIcon(const QIcon& image);
    int IconID() const { return id_; }
    void setIconID(int id);
    const QString& TipString() const { return tip_; }
    void setTipString(const QString& tip);
    bool Registered() const { return registered_; }
    void setRegistered(bool on);
    // Whether the desktop holds the icon now.
    bool added() const { return added_; }
    // Whether the desktop has somewhere to put the icon now.
    bool areaAvailable() const { return icon_->areaAvailable(); }

    void setPopupMenuL(QMenu* menu) { popupL_ = menu; }
    void setPopupMenuR(QMenu* menu);
    QMenu* PopupMenuL() const { return popupL_; }
    QMenu* PopupMenuR() const { return popupR_; }

    std::function<void(Qt::MouseButton)> OnMouseDown;
    std::function<void(Qt::MouseButton)> OnDblClick;

    // A press on the icon: the handler, then the left button's menu (the desktop opens
    // the right button's menu itself). A press while the last is being handled is dropped.
    void mouseDown(Qt::MouseButton button);

private:
    void addOrUpdate();
    void remove();

    std::unique_ptr<TrayIcon> icon_;
    QIcon image_;
    int id_ = 0;
    QString tip_;
    bool registered_ = false;
    bool added_ = false;
    bool handling_ = false;
    QPointer<QMenu> popupL_;
    QPointer<QMenu> popupR_;
};

// The tooltip as it reaches the notification area: cut to tipBytes, never inside a
// character.
QString trayTip(const QString& tip);

} // namespace zadariv
