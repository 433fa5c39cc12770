/*
 * Supplies the desktop's side of a tray icon through QSystemTrayIcon. Each member forwards to the
 * owned icon, and its activated signal is translated into the owner's pressed or doubleClicked
 * callback with a mouse button.
 */
#include "app/tray_icon.h"

#include <QSystemTrayIcon>

namespace zadariv {

namespace {

class DesktopTrayIcon : public TrayIcon {
public:
    DesktopTrayIcon()
    {
        // The lambda captures this, and the connection belongs to icon_, which this object owns,
        // so the connection never outlives the object.
        QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            switch (reason) {
            case QSystemTrayIcon::Trigger:
                report(pressed, Qt::LeftButton);
                break;
            case QSystemTrayIcon::Context:
                report(pressed, Qt::RightButton);
                break;
            case QSystemTrayIcon::MiddleClick:
                report(pressed, Qt::MiddleButton);
                break;
            case QSystemTrayIcon::DoubleClick:
                report(doubleClicked, Qt::LeftButton);
                break;
            case QSystemTrayIcon::Unknown:
                break;
            }
        });
    }

    bool areaAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void setIcon(const QIcon& icon) override { icon_.setIcon(icon); }
    void setToolTip(const QString& tip) override { icon_.setToolTip(tip); }
    void setContextMenu(QMenu* menu) override { icon_.setContextMenu(menu); }
    bool show() override
    {
        // Without a notification area nothing is shown, and the false result lets TTaskTray raise
        // its refusal.
        if (!areaAvailable())
            return false;
        icon_.show();
        return true;
    }
    void hide() override { icon_.hide(); }

private:
    static void report(const std::function<void(Qt::MouseButton)>& handler, Qt::MouseButton button)
    {
        // An unset callback is skipped, so an activation before the owner assigns one is dropped.
        if (handler)
            handler(button);
    }

    QSystemTrayIcon icon_;
};

} // namespace

std::unique_ptr<TrayIcon> makeDesktopTrayIcon()
{
    return std::make_unique<DesktopTrayIcon>();
}

} // namespace zadariv
