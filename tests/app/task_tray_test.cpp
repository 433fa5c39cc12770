/*
 * These tests cover the tray icon wrapper TTaskTray and the program's built-in icon. They also
 * cover the hooks QtDesktopServices runs around its own modal boxes, and how the main window
 * behaves with its notification-area icon. The wrapper tests hand TTaskTray a FakeTrayIcon and
 * read its fields afterwards: shown, toolTip, menu and the showsAndHides record. They also set its
 * area flag to act as a desktop with or without a notification area. The window tests build on
 * WindowFixture, which provides startWindow, the fake desktop, trayIcon and trayArea. Those tests
 * drive the window through its named menu actions.
 */
#include "app/program_icon.h"
#include "app/qt_desktop_services.h"
#include "app/settings_dialog.h"
#include "app/task_tray.h"
#include "qt_printers.h"
#include "window_fixture.h"

#include "store/ini_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

namespace zadariv {
namespace {

using testing::FakeTrayIcon;
using testing::writeBytes;

// The image is a solid 16 by 16 square, so it is never null, which is all that registering needs.
QIcon someIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// A tray whose desktop side the test keeps a hand on.
struct Tray {
    // The raw pointer is kept while the unique_ptr below takes ownership, so the test can read the
    // fake after handing it over. Because it is declared first, it exists before the tray is
    // built.
    FakeTrayIcon* icon = new FakeTrayIcon;
    TTaskTray tray{std::unique_ptr<TrayIcon>(icon)};
};

// Only TrayError is caught. Any other exception still fails the test. The "(no error)" text lets a
// successful call be compared like a message.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TrayError& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// ---- The icon class on its own

TEST(TaskTray, IdentifiersAreUniqueWithinTheProcess)
{
    Tray first;
    Tray second;
    // Each new tray takes the identifier one above the last one given out in this process.
    EXPECT_EQ(second.tray.IconID(), first.tray.IconID() + 1);

    // setIconID rejects an identifier already in use and any value of zero or below. Setting a
    // tray's own current identifier is accepted.
    EXPECT_EQ(errorOf([&] { second.tray.setIconID(first.tray.IconID()); }), QStringLiteral("同じアイコン識別子が有ります"));
    for (const int bad : {0, -3})
        EXPECT_EQ(errorOf([&] { second.tray.setIconID(bad); }), QStringLiteral("0以下は指定できません")) << bad;
    EXPECT_EQ(errorOf([&] { second.tray.setIconID(second.tray.IconID()); }), QStringLiteral("(no error)"));

    // The first takes the number after the second; a new icon must not get it as well.
    const int renumbered = second.tray.IconID() + 1;
    // Moving the first tray past the counter must also move the counter. Otherwise the next new
    // tray would be handed the number now in use.
    first.tray.setIconID(renumbered);
    Tray third;
    EXPECT_NE(third.tray.IconID(), renumbered);
    EXPECT_NE(third.tray.IconID(), second.tray.IconID());
}

TEST(TaskTray, RenumberingAShownIconShowsItAgain)
{
    Tray tray;
    tray.tray.setIcon(someIcon());
    tray.tray.setRegistered(true);
    tray.tray.setIconID(tray.tray.IconID() + 50);
    EXPECT_TRUE(tray.tray.Registered());
    EXPECT_TRUE(tray.icon->shown);
    // Renumbering a registered icon hides it and shows it again, so the record reads shown,
    // hidden, shown.
    EXPECT_EQ(tray.icon->showsAndHides, (std::vector<bool>{true, false, true}));
}

TEST(TaskTray, RegisteringNeedsAnImageAndANotificationArea)
{
    Tray tray;
    // Clearing area makes the fake act as a desktop with no notification area.
    tray.icon->area = false;
    EXPECT_EQ(errorOf([&] { tray.tray.setRegistered(true); }), QStringLiteral("アイコンが指定されていません"));
    tray.tray.setIcon(someIcon());
    EXPECT_FALSE(tray.icon->shown) << "an image alone does not show the icon";
    // The image check comes first: without an image the missing-image error is raised even though
    // the area is also missing. With an image, the area error is raised instead and the tray stays
    // unregistered.
    EXPECT_EQ(errorOf([&] { tray.tray.setRegistered(true); }), QStringLiteral("タスクトレイに登録できません"));
    EXPECT_FALSE(tray.tray.Registered());

    tray.icon->area = true;
    tray.tray.setTipString(QStringLiteral("綴箱"));
    tray.tray.setRegistered(true);
    EXPECT_TRUE(tray.icon->shown);
    EXPECT_EQ(tray.icon->toolTip, QStringLiteral("綴箱"));
    tray.tray.setTipString(QStringLiteral("箱"));
    EXPECT_EQ(tray.icon->toolTip, QStringLiteral("箱")) << "a shown icon takes a new tip at once";

    // Setting a null icon unregisters the tray and hides the icon again.
    tray.tray.setIcon(QIcon());
    EXPECT_FALSE(tray.icon->shown);
    EXPECT_FALSE(tray.tray.Registered());
}

TEST(TaskTray, TipIsCutAt63BytesBetweenCharacters)
{
    // The tip limit is counted in CP932 bytes. A kanji takes two bytes, so 31 of them take 62
    // bytes. A character that would cross byte 63 is dropped whole rather than split.
    const QString kanji(40, QChar(u'箱'));
    const struct {
        QString tip;
        QString reaches;
    } cases[] = {
        {QString(70, u'a'), QString(63, u'a')},
        {kanji, QString(31, QChar(u'箱'))}, // the 32nd would end at byte 64
        {QStringLiteral("a") + kanji, QStringLiteral("a") + QString(31, QChar(u'箱'))}, // exactly 63
        {QString(62, u'a') + QStringLiteral("箱"), QString(62, u'a')},
        {QString(62, u'a') + QStringLiteral("ｱ"), QString(62, u'a') + QStringLiteral("ｱ")}, // half-width: one byte
        {QString(62, u'a') + QStringLiteral("😀x"), QString(62, u'a') + QStringLiteral("😀")}, // one "?", kept whole
        {QStringLiteral("綴箱"), QStringLiteral("綴箱")},
    };
    // A half-width kana is one byte, so 62 letters plus one kana reach exactly 63.
    for (const auto& c : cases)
        EXPECT_EQ(trayTip(c.tip), c.reaches) << c.tip.toStdString();
}

TEST(TaskTray, PressRunsTheHandlerOnceAndOpensTheLeftMenu)
{
    Tray tray;
    QMenu left;
    left.addAction(QStringLiteral("x"));
    tray.tray.setPopupMenuL(&left);
    std::vector<Qt::MouseButton> presses;
    // The handler calls mouseDown again while it is still running. That nested call must be
    // dropped, so each press shows up once in presses.
    tray.tray.OnMouseDown = [&](Qt::MouseButton button) {
        presses.push_back(button);
        tray.tray.mouseDown(button); // arrives while this one is handled: dropped
    };

    // A right press still reaches the handler, but only a left press opens the left menu.
    tray.icon->pressed(Qt::RightButton);
    EXPECT_FALSE(left.isVisible());
    tray.icon->pressed(Qt::LeftButton);
    EXPECT_TRUE(left.isVisible());
    EXPECT_EQ(presses, (std::vector<Qt::MouseButton>{Qt::RightButton, Qt::LeftButton}));
    left.hide();

    {
        auto* right = new QMenu;
        tray.tray.setPopupMenuR(right);
        // The right menu is handed to the desktop icon, which opens it itself.
        EXPECT_EQ(tray.icon->menu, right) << "the desktop opens the right menu";
        delete right;
    }
    // After the menu is deleted, the tray returns null instead of a dangling pointer.
    EXPECT_EQ(tray.tray.PopupMenuR(), nullptr) << "a destroyed menu is forgotten";
}

// The icon built into the program draws at the sizes notification areas ask for.
TEST(ProgramIcon, BuiltInIconDrawsAtTrayAndWindowSizes)
{
    // programIcon may fall back on the application's window icon. This check confirms that what
    // the test measures is the built-in drawing.
    ASSERT_TRUE(QApplication::windowIcon().isNull()) << "the test would see the given icon instead";
    const QIcon icon = programIcon();
    for (const int side : {16, 22, 24, 32, 48}) {
        const QImage image = icon.pixmap(side, side).toImage();
        ASSERT_EQ(image.width(), side);
        int opaque = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                opaque += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        // More than a quarter of the pixels must be non-transparent. At 16 pixels that means more
        // than 64 of 256.
        EXPECT_GT(opaque, side * side / 4) << side;
    }
}

// ---- Withdrawal around the desktop's own modal windows

TEST(DesktopModalHooks, RunOnceAroundEachQuestionAndOnceForNestedOnes)
{
    QtDesktopServices desktop;
    std::vector<QString> events;
    // The first hook runs before a modal box and the second after it. Pushing names into events
    // records their order next to the boxes.
    desktop.setModalHooks([&] { events.push_back(QStringLiteral("before")); },
                          [&] { events.push_back(QStringLiteral("after")); });
    // Answers the next modal box by closing it, noting that it was up.
    const auto answerNextBox = [&] {
        // A zero-delay timer fires inside the modal box's own event loop. By then the box is the
        // active modal widget, so closing it lets the blocking call return.
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                events.push_back(QStringLiteral("box"));
                box->close();
            }
        });
    };

    answerNextBox();
    desktop.showMessage(QStringLiteral("message"), MessageKind::Information);
    // runModal wraps two boxes in one outer pair of hooks. The nested boxes add only "box"
    // entries, which gives before, box, box, after.
    desktop.runModal([&] {
        answerNextBox();
        desktop.askOkCancel(QStringLiteral("question"));
        answerNextBox();
        desktop.inputText(QStringLiteral("caption"), QStringLiteral("prompt"), QString());
    });
    EXPECT_EQ(events, (std::vector<QString>{"before", "box", "after", "before", "box", "box", "after"}));
}

// ---- The main window's icon

class TrayWindowTest : public testing::WindowFixture {
protected:
    // Actions are found by object name, as the window's command table registers them.
    QAction* item(TForm1& window, const char* name) { return window.commands().action(QString::fromLatin1(name)); }
    // The menu as the desktop opens it.
    void openTrayMenu(TForm1& window) { emit window.commands().menu(QStringLiteral("PM1TT"))->aboutToShow(); }
};

TEST_F(TrayWindowTest, MenuAndLeftPressFollowWhetherTheWindowIsHidden)
{
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();
    EXPECT_TRUE(trayIcon->shown);
    EXPECT_EQ(trayIcon->toolTip, QStringLiteral("綴箱"));
    EXPECT_FALSE(trayIcon->icon.isNull());
    EXPECT_EQ(trayIcon->menu, window->commands().menu(QStringLiteral("PM1TT")));

    openTrayMenu(*window);
    // While the window is visible, showing it is disabled and hiding to the icon is enabled. While
    // it is hidden, the two swap.
    EXPECT_FALSE(item(*window, "Show1")->isEnabled());
    EXPECT_TRUE(item(*window, "Icon")->isEnabled());
    EXPECT_TRUE(item(*window, "Exit2")->isEnabled());
    trayIcon->pressed(Qt::LeftButton); // visible: nothing happens
    EXPECT_TRUE(window->isVisible());

    item(*window, "Icon")->trigger();
    EXPECT_TRUE(window->isHidden());
    openTrayMenu(*window);
    EXPECT_TRUE(item(*window, "Show1")->isEnabled());
    EXPECT_FALSE(item(*window, "Icon")->isEnabled());

    trayIcon->pressed(Qt::RightButton);
    EXPECT_TRUE(window->isHidden()) << "the right button only opens the menu";
    // A left press brings a hidden window back in its normal state, not minimised.
    trayIcon->pressed(Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());

    item(*window, "Icon")->trigger();
    item(*window, "Show1")->trigger();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TrayWindowTest, MinimisingHidesToTheIconOnlyWhileItIsActive)
{
    for (const bool option : {true, false}) {
        // The first round uses the default settings, where hiding to the icon is on. The second
        // round writes TTray=0 before starting.
        if (!option)
            writeBytes(root() / "zadariv.ini", "[SG]\r\nTTray=0\r\n");
        auto window = startWindow();
        ASSERT_TRUE(window);
        window->show();
        window->setWindowState(Qt::WindowMinimized);
        QApplication::processEvents();
        // With the option on, minimising hides the window behind the icon. With it off, the window
        // stays minimised on the task bar and no icon shows.
        EXPECT_EQ(window->isHidden(), option) << option;
        EXPECT_EQ(trayIcon->shown, option) << option;
        if (option) {
            trayIcon->pressed(Qt::LeftButton);
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->isMinimized()) << "back in its normal state";
        }
        window->close();
    }
}

TEST_F(TrayWindowTest, IconIsWithdrawnWhileTheProgramAsksOnceForNestedWindows)
{
    auto window = startWindow();
    ASSERT_TRUE(window);
    trayIcon->showsAndHides.clear();
    bool shownWhileAsked = true;
    // whileModal runs while the settings dialog is open. There it asks the exit question, which is
    // declined by the false answer, so a second modal window sits over the first.
    desktop.whileModal = [&] {
        desktop.okCancelAnswers = {false};
        window->exitCommand(); // the exit question over the settings dialog
        shownWhileAsked = trayIcon->shown;
    };
    window->openSettingsDialog();
    EXPECT_FALSE(shownWhileAsked);
    // The icon is withdrawn once before the outer dialog and shown once after it, not again for
    // the nested question.
    EXPECT_EQ(trayIcon->showsAndHides, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window->tray().Registered());

    // Turning the option off in the dialog keeps the icon away once it closes.
    desktop.whileModal = [&] {
        // Unchecking the option and closing the dialog must leave the icon hidden. The exit
        // question that follows then has nothing to withdraw or restore.
        window->settingsDialog().findChild<QCheckBox*>(QStringLiteral("CBTTray"))->setChecked(false);
        window->settingsDialog().closeButton()->click();
    };
    window->openSettingsDialog();
    EXPECT_FALSE(trayIcon->shown);
    trayIcon->showsAndHides.clear();
    desktop.okCancelAnswers = {false};
    window->exitCommand();
    EXPECT_TRUE(trayIcon->showsAndHides.empty()) << "option off: nothing to withdraw";
}

TEST_F(TrayWindowTest, WithoutANotificationAreaTheOptionActsAsOffAndTheUserIsToldOnce)
{
    // This makes the fixture's fake icon report no notification area from the start.
    trayArea = false;
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();

    EXPECT_FALSE(window->trayActive());
    EXPECT_FALSE(window->tray().Registered());
    const QString told = window->statusBar()->currentMessage();
    EXPECT_TRUE(told.contains(QStringLiteral("通知領域"))) << told.toStdString();
    // The user is told through the status bar, not a message box.
    EXPECT_TRUE(desktop.messages().isEmpty());

    window->statusBar()->clearMessage();
    // Opening a box and asking the exit question again must not repeat the message, so the status
    // bar stays empty.
    window->openDocumentBox();
    desktop.okCancelAnswers = {false};
    window->exitCommand();
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty()) << "told once";

    window->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(window->isHidden());
    window->close();
    // The saved TTray value stays 1 even though the option acted as off during this run.
    EXPECT_EQ(IniFile(root() / "zadariv.ini").readInteger("SG", "TTray", -1), 1) << "kept for a desktop that has one";
}

TEST_F(TrayWindowTest, NotificationAreaThatComesLaterTakesTheNextMinimise)
{
    trayArea = false;
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();
    // Whether an area exists is checked again at each minimise. An area that appears after
    // start-up is used the next time.
    trayIcon->area = true;
    window->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(trayIcon->shown);
}

TEST_F(TrayWindowTest, StartIconisedHidesToTheIconOrMinimises)
{
    const struct {
        bool area;
        const char* ini;
        bool reference;
        bool hidden;
        bool minimised;
    } cases[] = {
        {true, "[SG]\r\nIcon=1\r\n", false, true, false},
        {false, "[SG]\r\nIcon=1\r\n", false, false, true},
        {true, "[SG]\r\nIcon=1\r\nTTray=0\r\n", false, false, true},
        {true, "[SG]\r\nIcon=1\r\n", true, false, false}, // a copy for viewing ignores it
        {true, "[SG]\r\nIcon=0\r\n", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ini) + (c.area ? " area" : " no area") + (c.reference ? " -r" : ""));
        trayArea = c.area;
        writeBytes(root() / "zadariv.ini", c.ini);
        auto window = startWindow(c.reference);
        ASSERT_TRUE(window);
        window->show();
        QApplication::processEvents();
        EXPECT_EQ(window->isHidden(), c.hidden);
        EXPECT_EQ(window->windowState().testFlag(Qt::WindowMinimized), c.minimised);
        // Only the first opening of a run starts iconised.
        window->showFromTray();
        window->openDocumentBox();
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        window->close();
    }
}

// The program does not end when its last visible window closes (the window may sit
// behind its icon while a message box closes), so the window has to say when it closed.
TEST_F(TrayWindowTest, ClosingTheWindowSaysSoAlsoBeforeTheBoxOpened)
{
    for (const bool opened : {true, false}) {
        auto window = startWindow();
        ASSERT_TRUE(window);
        if (!opened) {
            // The first window is destroyed before the second is built, so the second can take the
            // lock. It is built directly and never opened, so its opening is still pending.
            window = nullptr; // the lock goes with the first window
            window = std::make_unique<TForm1>(entry->start(), desktop, std::make_unique<FakeTrayIcon>());
            ASSERT_TRUE(window->openingPending());
        }
        QSignalSpy closed(window.get(), &TForm1::closed);
        window->close();
        // closed must fire exactly once, whether or not the box was ever opened.
        EXPECT_EQ(closed.count(), 1) << opened;
    }
}

} // namespace
} // namespace zadariv
