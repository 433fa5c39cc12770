/*
 * Builds the CommandSet menu bar into a window beside a focusable control that records the keys
 * reaching it, and installs MenuShortcutFilter on the application so menu shortcuts are handled
 * before the focused control sees them. The tests check the order and items of the menus, that
 * items are enabled only once their command has a handler, that a menu's opening handler runs
 * before a shortcut's command, and that a command shared by menu and pop-up items runs with the
 * item's tag.
 */
#include "app/command_set.h"
#include "app/menu_shortcut_filter.h"
#include "qt_printers.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zadariv {
namespace {

// A control that records the keys it receives, standing in for the grid or the editor.
class KeyRecorder : public QWidget {
public:
    QStringList keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Modifier presses arrive as keys of their own and are skipped, so only the combined key
        // is recorded.
        if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift)
            return;
        // PortableText gives stable names such as C or Ctrl+C.
        keys << QKeySequence(event->keyCombination()).toString(QKeySequence::PortableText);
    }
};

class CommandSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setLayout(new QVBoxLayout);
        window.layout()->setMenuBar(commands.buildMenuBar(&window));
        window.layout()->addWidget(&control);
        control.setFocusPolicy(Qt::StrongFocus);
        filter = new MenuShortcutFilter(&window, commands);
        // An application-wide filter sees key events before the focused control does.
        qApp->installEventFilter(filter);
        window.show();
        // The window is made active and the control focused so keys go where a user's would.
        QApplication::setActiveWindow(&window);
        control.setFocus();
    }
    // The filter belongs to the window but is registered with the application, so it is
    // unregistered before the window goes.
    void TearDown() override { qApp->removeEventFilter(filter); }

    QWidget window;
    KeyRecorder control;
    CommandSet commands;
    MenuShortcutFilter* filter = nullptr;
    QStringList ran;
};

TEST_F(CommandSetTest, MenuBarHoldsTheTopLevelMenusInOrder)
{
    QStringList titles;
    for (QAction* action : window.findChild<QMenuBar*>()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "列変更(&R)", "ﾌﾞﾛｯｸ変更(&B)", "箱変更(&K)",
                                   "設定(&S)", "ヘルプ(&H)"}));
    QStringList editItems;
    for (QAction* action : commands.menu("Edit1")->actions())
        editItems << action->objectName();
    EXPECT_EQ(editItems, (QStringList{"Undo1", "Redo1", "reload1", "N2", "Cut1", "Copy1", "Paste1", "Delete1",
                                      "KA1selall", "N4", "Clipin", "ZentoHan", "datepaste"}));
    EXPECT_EQ(commands.action("Redo1")->shortcut(), QKeySequence("Shift+Ctrl+Z"));
}

TEST_F(CommandSetTest, ItemsOfUnbuiltCommandsAreDisabled)
{
    EXPECT_FALSE(commands.action("Copy1")->isEnabled());
    // Setting a handler enables the item; setItemEnabled can turn it off, but cannot turn on an
    // item whose command has no handler.
    commands.setHandler("copy", [&](int) { ran << "copy"; });
    EXPECT_TRUE(commands.action("Copy1")->isEnabled());
    commands.setItemEnabled("Copy1", false);
    EXPECT_FALSE(commands.action("Copy1")->isEnabled());
    commands.setItemEnabled("Cut1", true); // no handler: stays disabled
    EXPECT_FALSE(commands.action("Cut1")->isEnabled());
}

TEST_F(CommandSetTest, MenuShortcutIsTakenBeforeTheFocusedControl)
{
    commands.setOpeningHandler("Edit1", [&] { ran << "Edit1 opens"; });
    commands.setHandler("copy", [&](int) { ran << "copy"; });

    // Ctrl+C first runs the Edit1 opening handler, as opening the menu would, then the copy
    // handler, and never reaches the control.
    QTest::keyClick(&control, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&control, Qt::Key_C);

    EXPECT_EQ(ran, (QStringList{"Edit1 opens", "copy"}));
    EXPECT_EQ(control.keys, QStringList{"C"}); // the plain key still reaches the control
}

TEST_F(CommandSetTest, DisabledItemStillTakesItsKey)
{
    commands.setHandler("copy", [&](int) { ran << "copy"; });
    // The opening handler disables Copy1, so Ctrl+C runs nothing, yet the key is still swallowed,
    // as is Ctrl+S for a command with no handler.
    commands.setOpeningHandler("Edit1", [&] { commands.setItemEnabled("Copy1", false); });

    QTest::keyClick(&control, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&control, Qt::Key_S, Qt::ControlModifier); // unbuilt command

    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(control.keys.isEmpty());
}

TEST_F(CommandSetTest, SharedCommandRunsFromMenuAndPopupWithItsTag)
{
    // The editor pop-up built from editorPopupTable shares commands with the menu bar; Delete2 is
    // its copy item.
    QMenu* popup = commands.buildPopup("PMmemo1", editorPopupTable(), &window);
    QList<int> tags;
    commands.setHandler("copy", [&](int) { ran << "copy"; });
    commands.setHandler("columnsInView", [&](int tag) { tags << tag; });

    commands.action("Delete2")->trigger(); // the editor pop-up's copy item
    // HRE13 passes its tag 13 to the columnsInView handler.
    commands.action("HRE13")->trigger();

    EXPECT_EQ(popup->actions().size(), 14);
    EXPECT_EQ(ran, QStringList{"copy"});
    EXPECT_EQ(tags, QList<int>{13});
}

} // namespace
} // namespace zadariv
