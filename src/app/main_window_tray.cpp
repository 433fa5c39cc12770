// The main window's end of the notification-area icon: registering it by the option,
// hiding to it on minimise and at start, its menu, and taking it away while one of the
// program's modal windows is up.

#include "app/main_window.h"

#include "app/program_icon.h"
#include "app/task_tray.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

namespace zadariv {

void TForm1::createTray(std::unique_ptr<TrayIcon> icon)
{
    tray_ = std::make_unique<TTaskTray>(std::move(icon));
    tray_->setTipString(QStringLiteral("綴箱"));
    tray_->setIcon(programIcon());
    tray_->setPopupMenuR(commands_.buildPopup(QStringLiteral("PM1TT"), trayPopupTable(), this));
    commands_.setOpeningHandler(QStringLiteral("PM1TT"), [this] { enableTrayMenu(); });
    commands_.setHandler(QStringLiteral("trayShow"), [this](int) { showFromTray(); });
    commands_.setHandler(QStringLiteral("trayHide"), [this](int) { hideToTray(); });
    tray_->OnMouseDown = [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton && isHidden())
            showFromTray();
    };
    // The user answers a question without the icon beside it; nested windows take it
    // away once.
    desktop_.setModalHooks(
        [this] {
            if (trayActive())
                setTrayShown(false);
        },
        [this] { registerTray(); });
    enableTrayMenu();
}

bool TForm1::trayActive() const
{
    return settings_.trayIcon && tray_->areaAvailable();
}

void TForm1::registerTray()
{
    if (settings_.trayIcon && !tray_->areaAvailable() && !noAreaTold_) {
        // Said once a run, where it does not stop the user, and briefly: it covers the
        // panels while it shows.
        noAreaTold_ = true;
        statusBar()->showMessage(QStringLiteral("このデスクトップには通知領域がないため、"
                                                "最小化はﾀｽｸﾄﾚｲに入れずに通常の最小化になります"),
                                 10000);
    }
    setTrayShown(trayActive());
}

void TForm1::setTrayShown(bool on)
{
    try {
        tray_->setRegistered(on);
    } catch (const TrayError& error) {
        statusBar()->showMessage(error.message(), 10000);
    }
}

void TForm1::enableTrayMenu()
{
    commands_.setItemEnabled(QStringLiteral("Show1"), isHidden());
    commands_.setItemEnabled(QStringLiteral("Icon"), !isHidden());
}

void TForm1::showFromTray()
{
    // Back in its normal state, also when it was hidden from minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    enableTrayMenu();
}

void TForm1::hideToTray()
{
    // A panel started after the program brings the notification area with it.
    if (trayActive() && !tray_->Registered())
        setTrayShown(true);
    // Without an icon to come back by, hiding would lose the window.
    if (!trayActive() || !tray_->Registered()) {
        showMinimized();
        return;
    }
    // A minimised window stays so until it is shown again: taking the state away here
    // would have the desktop restore it.
    hide();
    enableTrayMenu();
}

void TForm1::startIconised()
{
    if (startIconisedDone_)
        return;
    startIconisedDone_ = true;
    if (referenceMode() || !settings_.startHidden)
        return;
    // Once the window has been shown, so the desktop knows where it belongs.
    QTimer::singleShot(0, this, [this] { hideToTray(); });
}

} // namespace zadariv
