/*
 * Drives box commands on a started main window through its command actions, grid keys and grid
 * pop-up menu, then checks the box files in the memo folder, the transfer file work/clip.tmp and
 * the editor's text. The fixture points the fake desktop's trash at a folder of its own so deleted
 * boxes have somewhere to go, and a helper reads which pop-up items end up enabled. Box files are
 * written before startWindow() so the window loads them when it starts.
 */
#include "window_fixture.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "store/box_files.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

class BoxCommandsTest : public testing::WindowFixture {
protected:
    // The trash folder lives inside the test's temporary directory, so a deleted box is moved
    // somewhere the test owns.
    BoxCommandsTest() { desktop.trashFolder = dir / "trash"; }

    // Opens the grid's pop-up menu as a right click would and reads its enabled items.
    QStringList enabledPopupItems(TForm1& window)
    {
        // PMMTRX is the grid's pop-up menu; items are collected by object name so the expected
        // lists do not depend on the menu captions.
        QMenu* popup = window.commands().menu(QStringLiteral("PMMTRX"));
        // Emitting aboutToShow runs whatever updates the items' enabled states without displaying
        // the menu, which would block the test.
        emit popup->aboutToShow();
        QStringList enabled;
        for (QAction* action : popup->actions())
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->objectName();
        return enabled;
    }
};

TEST_F(BoxCommandsTest, AnEditTypedAfterABoxDeleteCannotOverwriteTheBoxThatMovedUp)
{
    writeBytes(memo() / "A001.txt", "first\r\n");
    writeBytes(memo() / "A002.txt", "second\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().InsertText("edited ");
    // One yes is queued for the confirmation the delete asks for.
    desktop.okCancelAnswers = {true};

    // Deleting A001 moves A002 up into its place, so the cell now shows the text that was in A002.
    window->commands().action(QStringLiteral("Cedel"))->trigger();

    // The deleted box took its edits along: into the transfer file and the trash.
    EXPECT_EQ(readBytes(root() / "work" / "clip.tmp"), "edited first\r\n");
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "second\r\n");
    EXPECT_FALSE(fileExists(memo() / "A002.txt"));
    // Lines from GetLine keep the carriage return but not the line feed.
    EXPECT_EQ(window->editor().GetLine(0), "second\r");

    window->editor().InsertText("more ");
    // Moving to another cell saves the current box; the check below shows the edit went to A001,
    // the file now holding the moved-up text, not to the old A002.
    window->grid().setCurrentCell(2, 1);
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "more second\r\n");
}

TEST_F(BoxCommandsTest, GridKeysCopyCutAndPasteWholeBoxes)
{
    writeBytes(memo() / "A001.txt", "one\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);

    // A plain C on the grid copies the whole current box into the transfer file.
    QTest::keyClick(&window->grid(), Qt::Key_C);
    EXPECT_EQ(readBytes(root() / "work" / "clip.tmp"), "one\r\n");
    // Cell names pair a column letter with a three-digit row, so cell (2, 3) is B003 and (3, 4) is
    // C004.
    window->grid().setCurrentCell(2, 3);
    QTest::keyClick(&window->grid(), Qt::Key_V);
    EXPECT_EQ(readBytes(memo() / "B003.txt"), "one\r\n");
    EXPECT_EQ(window->editor().GetLine(0), "one\r");
    // Delete removes the pasted box with no confirmation, as the empty call list checked at the
    // end shows.
    QTest::keyClick(&window->grid(), Qt::Key_Delete);
    EXPECT_FALSE(fileExists(memo() / "B003.txt"));
    window->grid().setCurrentCell(3, 4);
    // Insert puts the transfer file's content into the empty C004.
    QTest::keyClick(&window->grid(), Qt::Key_Insert);
    EXPECT_EQ(readBytes(memo() / "C004.txt"), "one\r\n");
    // None of the grid keys raised any dialog.
    EXPECT_TRUE(desktop.calls.empty());
}

TEST_F(BoxCommandsTest, GridKeysDoNothingInReferenceMode)
{
    writeBytes(memo() / "A001.txt", "one\r\n");
    // The true argument starts the window in reference mode, where X, Delete and C on the grid
    // must leave the box and the transfer file alone.
    auto window = startWindow(true);
    ASSERT_TRUE(window);
    for (Qt::Key key : {Qt::Key_X, Qt::Key_Delete, Qt::Key_C})
        QTest::keyClick(&window->grid(), key);
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "one\r\n");
    EXPECT_FALSE(fileExists(root() / "work" / "clip.tmp"));
}

TEST_F(BoxCommandsTest, PopupItemsFollowTheBoxUnderTheCursor)
{
    writeBytes(memo() / "A001.txt", "plain\r\n");
    writeBytes(memo() / "A002.txt", "guarded\r\n");
    protectFile(memo() / "A002.txt");
    auto window = startWindow();
    ASSERT_TRUE(window);

    // Clip-in waits for its own command.
    EXPECT_EQ(enabledPopupItems(*window), (QStringList{"PMMCut", "PMMCopy", "PMMpaste", "PMMdel", "PMMins",
                                                       "PMMcolor", "PMMprotect", "N15", "PMMedit", "PMMexpexe"}));
    // A002 is protected, so only copying, unprotecting, N15 and PMMexpexe stay available.
    window->grid().setCurrentCell(1, 2);
    EXPECT_EQ(enabledPopupItems(*window), (QStringList{"PMMCopy", "PMMnoprotect", "N15", "PMMexpexe"}));
    // A003 has no file, so only pasting, deleting, inserting and N15 apply.
    window->grid().setCurrentCell(1, 3);
    EXPECT_EQ(enabledPopupItems(*window), (QStringList{"PMMpaste", "PMMdel", "PMMins", "N15"}));
}

TEST_F(BoxCommandsTest, PopupInReferenceModeOffersOnlyCopyChoosingAndTheFileManager)
{
    writeBytes(memo() / "A001.txt", "plain\r\n");
    writeBytes(memo() / "A002.txt", "guarded\r\n");
    protectFile(memo() / "A002.txt");
    auto window = startWindow(true);
    ASSERT_TRUE(window);
    // A copy for viewing may still view another document box.
    EXPECT_EQ(enabledPopupItems(*window), (QStringList{"PMMCopy", "N15", "PMMexpexe"}));
    window->grid().setCurrentCell(1, 2);
    EXPECT_EQ(enabledPopupItems(*window), (QStringList{"PMMCopy", "N15", "PMMexpexe"}));
}

TEST_F(BoxCommandsTest, ProtectFromTheMenuMakesTheEditorReadOnly)
{
    writeBytes(memo() / "A001.txt", "plain\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().InsertText("saved ");
    // Protecting first saves the pending edit, as the file check below shows, and then the editor
    // stays read-only until Cenoprotect lifts it.
    window->commands().action(QStringLiteral("CeProtect"))->trigger();
    EXPECT_TRUE(isProtected(memo() / "A001.txt"));
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "saved plain\r\n");
    EXPECT_TRUE(window->editor().ReadOnly());
    window->commands().action(QStringLiteral("Cenoprotect"))->trigger();
    EXPECT_FALSE(isProtected(memo() / "A001.txt"));
    EXPECT_FALSE(window->editor().ReadOnly());
}

} // namespace
} // namespace zadariv
