/*
 * Runs the history menu, jump-back and column-count commands in a full window from WindowFixture.
 * Boxes and control.ini are written into the memo folder before the start and read back after the
 * close.
 */
#include "qt_printers.h"
#include "window_fixture.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "store/cp932_codec.h"
#include "store/ini_file.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::writeBytes;

// The history menu, jump-back and the column-count items in the real window.
using HistoryCommandsTest = testing::WindowFixture;

TEST_F(HistoryCommandsTest, RegisterJumpAndJumpBackSurviveAClose)
{
    writeBytes(memo() / "A001.txt", "alpha & co\r\nmore\r\n");
    writeBytes(memo() / "C005.txt", "gamma\r\n");
    // The stored history has one entry, tag 3005 titled gamma. The expectations pair that tag with
    // cell (3, 5), and box A001 is written back later as tag 1001.
    writeBytes(memo() / "control.ini", "[History]\r\ntag1=3005\r\ntitle1=gamma\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();
    CommandSet& commands = window->commands();

    EXPECT_TRUE(commands.action("hm1")->isVisible());
    EXPECT_EQ(commands.action("hm1")->text(), QStringLiteral("gamma"));
    EXPECT_FALSE(commands.action("hm2")->isVisible());

    ASSERT_TRUE(commands.takeShortcut(QKeySequence(QStringLiteral("Ctrl+R"))));
    EXPECT_EQ(desktop.texts("beep").size(), 1);
    // Registering A001 puts it first and pushes gamma down to hm2. The menu text doubles the
    // ampersand because a single one in a QAction text marks a mnemonic and is not drawn.
    EXPECT_EQ(commands.action("hm1")->text(), QStringLiteral("alpha && co"));
    EXPECT_TRUE(commands.action("hm2")->isVisible());

    commands.action("hm2")->trigger();
    EXPECT_EQ(window->grid().currentCell(), (GridCell{3, 5}));
    EXPECT_EQ(window->editor().GetLine(0), "gamma\r");

    // The top-left cell is the jump-back button.
    QTest::mouseClick(window->grid().viewport(), Qt::LeftButton, {}, window->grid().cellRect(0, 0).center());
    EXPECT_EQ(window->grid().currentCell(), (GridCell{1, 1}));
    // The cell holds CP932 bytes, so it is decoded before comparing with the arrow text.
    EXPECT_EQ(cp932::decode(window->grid().model().text(0, 0)), QStringLiteral(" ⇒"));
    ASSERT_TRUE(commands.takeShortcut(QKeySequence(QStringLiteral("Ctrl+B"))));
    EXPECT_EQ(window->grid().currentCell(), (GridCell{3, 5}));
    EXPECT_EQ(cp932::decode(window->grid().model().text(0, 0)), QStringLiteral(" ←"));

    window->close();
    const IniFile control(memo() / "control.ini");
    EXPECT_EQ(control.readInteger("History", "tag1", 0), 1001);
    EXPECT_EQ(control.readString("History", "title1", ""), "alpha & co");
    EXPECT_EQ(control.readInteger("History", "tag2", 0), 3005);
    EXPECT_EQ(control.readInteger("History", "tag3", -1), 0);
}

TEST_F(HistoryCommandsTest, AllColumnsItemSharesTheGridWidth)
{
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->grid().resize(1200, 300);
    const int h = window->grid().fontPixelHeight();

    window->commands().action("HRE26")->trigger();

    const CellModel& model = window->grid().model();
    EXPECT_EQ(model.columnWidth(0), 3 * h);
    // With h = 16 the first column is 48 wide and each of the 26 others is (1200 - 48 - 30) / 26 -
    // 1 = 43 - 1 = 42, because integer division drops the remainder.
    EXPECT_EQ(model.columnWidth(1), (1200 - 3 * h - 30) / 26 - 1);
    EXPECT_EQ(model.columnWidth(26), model.columnWidth(1));
}

} // namespace
} // namespace zadariv
