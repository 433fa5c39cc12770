/*
 * Exercises link-related commands in a full window: jumps to boxes named in the text, passing URLs
 * and files to the desktop, the external editor, link painting, and the search window, whose hits
 * select boxes. Each test writes boxes into a temporary data root and starts ProgramEntry and
 * TForm1 with a fake desktop that records calls and scripts answers. It then reads the outcome
 * back from the grid, the editor and the files on disk.
 */
#include "app/browse_for_folder.h"
#include "app/main_window.h"
#include "app/search_window.h"
#include "fake_desktop_services.h"
#include "fake_tray_icon.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "shell/link_rules.h"
#include "store/box_files.h"
#include "store/cp932_codec.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

class LinkCommandsTest : public ::testing::Test {
protected:
    LinkCommandsTest()
    {
        std::filesystem::create_directory(dir / "lock");
        std::filesystem::create_directories(memo());
        // The home data root is pointed inside the temporary folder, so no test reads or writes
        // the user's own settings; the destructor undoes this.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "home").string()));
    }
    ~LinkCommandsTest() override { qunsetenv("XDG_DATA_HOME"); }

    std::unique_ptr<TForm1> startWindow()
    {
        entry = std::make_unique<ProgramEntry>(std::vector<std::string>{root().string()}, dir / "bin" / "zadariv",
                                               desktop, QString::fromStdString((dir / "lock").string()));
        // prepare() must come before start(); if prepare fails, the test gets a null window to
        // assert on.
        if (!entry->prepare())
            return nullptr;
        auto window = std::make_unique<TForm1>(entry->start(), desktop, std::make_unique<testing::FakeTrayIcon>());
        window->openDocumentBox();
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }
    // Looks up a command by its action name and triggers it as if it were chosen from a menu.
    void run(TForm1& window, const char* item) { window.commands().action(QString::fromLatin1(item))->trigger(); }

    std::filesystem::path root() const { return dir / "root"; }
    std::filesystem::path memo() const { return root() / "memo"; }

    testing::TempDir dir;
    testing::FakeDesktopServices desktop;
    std::unique_ptr<ProgramEntry> entry;
};

TEST_F(LinkCommandsTest, UrlCommandWithTheEditorFocusedJumpsToAReferencedBox)
{
    writeBytes(memo() / "A001.txt", "B017.txt: see there\r\n");
    writeBytes(memo() / "B017.txt", "target\r\n");
    writeBytes(memo() / "B002.txt", "passed by\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    // The selection names B017.txt, which is what the URL command follows.
    window->editor().SelectAll();

    // The grid focused: nothing happens.
    window->grid().setFocus();
    // Ctrl+U while the grid has focus must neither move the grid nor beep.
    QTest::keyClick(&window->grid(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(window->grid().currentCell(), (GridCell{1, 1}));
    EXPECT_TRUE(desktop.texts(QStringLiteral("beep")).isEmpty());

    window->editor().setFocus();
    QTest::keyClick(&window->editor(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(window->grid().currentCell(), (GridCell{2, 17}));
    EXPECT_EQ(window->editor().GetLine(0), "target\r");
    // The jump records A1, cell (1, 1), as the box to go back to.
    EXPECT_EQ(window->session().previousBox(), (BoxAddress{1, 1}));
    EXPECT_TRUE(desktop.texts(QStringLiteral("beep")).isEmpty());
}

TEST_F(LinkCommandsTest, PopupItemAndDoubleClickHandTheSelectionToTheDesktop)
{
    writeBytes(memo() / "A001.txt", "http://example.jp/a\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().SelectAll();
    window->editor().setFocus();
    // Both the popup item and a double-click pass the selected text to openUrl, so two identical
    // entries are expected.
    QAction* popupItem = window->commands().action(QStringLiteral("URLE1"));
    ASSERT_TRUE(popupItem);
    ASSERT_TRUE(popupItem->isEnabled());
    popupItem->trigger();
    window->editor().OnDblClick();

    EXPECT_EQ(desktop.texts(QStringLiteral("openUrl")),
              (QStringList{QStringLiteral("http://example.jp/a"), QStringLiteral("http://example.jp/a")}));
}

TEST_F(LinkCommandsTest, PaintingMarksLinksAndQuotes)
{
    writeBytes(memo() / "A001.txt", "see http://a.jp now\r\n  > quoted\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->editor().viewport()->repaint();

    const TColAttrList* colours = window->editor().model().existingColAttrs(0);
    ASSERT_TRUE(colours);
    for (std::size_t i = 0; i < colours->size(); ++i)
        EXPECT_EQ((*colours)[i].active != 0, i >= 4 && i < 15) << i;
    // The second line starts with "  >", so the whole line takes the quote colour.
    EXPECT_EQ(window->editor().LineAttr(1).fontColor, links::quoteColour);
}

TEST_F(LinkCommandsTest, ExternalEditorSavesFirstThenLocksTheEditorUntilTheNextBox)
{
    writeBytes(memo() / "A001.txt", "old\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().setFocus();
    QTest::keyClicks(&window->editor(), "new ");
    ASSERT_TRUE(window->editor().Edited());

    // The external editor command first saves the typed text to disk. It then passes the file to
    // the desktop and disables the editor, shown in dark red.
    run(*window, "Ceedit");
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "new old\r\n");
    EXPECT_EQ(desktop.texts(QStringLiteral("openFile")),
              QStringList{QString::fromStdString((memo() / "A001.txt").string())});
    EXPECT_FALSE(window->editor().isEnabled());
    EXPECT_EQ(window->editor().model().fontColor(), colours::darkRed);

    // What the other editor writes is not overwritten when the box is left.
    writeBytes(memo() / "A001.txt", "from outside\r\n");
    // Leaving the box enables the editor again and does not write its old text over the outside
    // change.
    window->grid().setCurrentCell(1, 2);
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "from outside\r\n");
    EXPECT_TRUE(window->editor().isEnabled());
}

TEST_F(LinkCommandsTest, ShiftEnterInTheGridOpensTheBoxInTheUsersEditor)
{
    writeBytes(memo() / "A001.txt", "note\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    struct Case {
        int row;
        Qt::KeyboardModifiers modifiers;
        bool opened;
        bool editorFocused;
    };
    // Each case picks a row and the modifiers for Return. Shift, with or without the keypad flag,
    // opens a stored box; row 2 has no file to open; plain Return and Ctrl+Shift+Return move the
    // focus to the editor instead.
    const Case cases[] = {
        {1, Qt::ShiftModifier, true, false},
        {1, Qt::ShiftModifier | Qt::KeypadModifier, true, false},
        // An empty cell has no file to open, as the box menu says.
        {2, Qt::ShiftModifier, false, false},
        {1, Qt::NoModifier, false, true},
        {1, Qt::ShiftModifier | Qt::ControlModifier, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " modifiers " << c.modifiers.toInt());
        // The call record is cleared for each case, so each count covers only that key press.
        desktop.calls.clear();
        window->grid().setCurrentCell(1, c.row);
        window->grid().setFocus();
        QTest::keyClick(&window->grid(), Qt::Key_Return, c.modifiers);
        EXPECT_EQ(desktop.texts(QStringLiteral("openFile")).size(), c.opened ? 1 : 0);
        EXPECT_EQ(window->focusWidget() == &window->editor(), c.editorFocused);
    }
}

TEST_F(LinkCommandsTest, FileManagerAndReferenceCopy)
{
    writeBytes(memo() / "A001.txt", "x\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    // Ceexpexe shows the current box A001 in the file manager. PMMexpexe, run on the empty cell
    // (3, 3), opens the memo folder itself. K1ToveKidou starts another copy detached, with " -r "
    // and the data root.
    run(*window, "Ceexpexe");
    window->grid().setCurrentCell(3, 3);
    run(*window, "PMMexpexe");
    run(*window, "K1ToveKidou");

    EXPECT_EQ(desktop.texts(QStringLiteral("showInFileManager")),
              QStringList{QString::fromStdString((memo() / "A001.txt").string())});
    EXPECT_EQ(desktop.texts(QStringLiteral("openFile")), QStringList{QString::fromStdString((memo() / "").string())});
    const QStringList started = desktop.texts(QStringLiteral("startDetached"));
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].endsWith(QStringLiteral(" -r ") + QString::fromStdString((root() / "").string())))
        << started[0].toStdString();
}

} // namespace
} // namespace zadariv

namespace zadariv {
namespace {

TEST_F(LinkCommandsTest, SearchWindowListsHitsAndEnterSelectsTheBoxAtTheMatch)
{
    writeBytes(memo() / "A001.txt", "start\r\n");
    // The box is stored in CP932, and the search must match "needle" against "Needle" even though
    // the case differs.
    writeBytes(memo() / "C005.txt", cp932::encode(QStringLiteral("題名\r\n  前置き Needle の後\r\n")).bytes);
    writeBytes(memo() / "B003.txt", "no match\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().setFocus();
    QTest::keyClicks(&window->editor(), "edited ");

    run(*window, "KS2");
    SearchWindow* search = window->findChild<SearchWindow*>();
    ASSERT_TRUE(search);
    ASSERT_TRUE(search->isVisible());
    QTest::keyClicks(&search->field(), "needle");
    QTest::keyClick(&search->field(), Qt::Key_Return);
    // The search runs in the background, and QTRY_VERIFY keeps processing events until it reports
    // that it is done.
    QTRY_VERIFY(!search->running());
    ASSERT_EQ(search->list().count(), 1);
    EXPECT_EQ(search->list().item(0)->text(), QStringLiteral("C005.txt  題名  |  前置き Needle の後"));
    // The status counts the three boxes searched and the one hit.
    EXPECT_EQ(search->statusText(), QStringLiteral("3 箱中 1 件"));

    QTest::keyClick(&search->field(), Qt::Key_Down);
    QTest::keyClick(&search->list(), Qt::Key_Return);

    EXPECT_EQ(window->grid().currentCell(), (GridCell{3, 5}));
    // Selecting the hit left A001, so the text typed there was saved first.
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "edited start\r\n"); // the box left was saved
    EXPECT_EQ(window->editor().caret(), (Position{9, 1}));
    // The editor is the main window's focus, and the main window is brought forward.
    EXPECT_EQ(window->focusWidget(), &window->editor());

    QTest::keyClick(&search->list(), Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible());
}

TEST_F(LinkCommandsTest, SearchSeesTheEditsOfTheCurrentBox)
{
    writeBytes(memo() / "A001.txt", "start\r\n");
    writeBytes(memo() / "B003.txt", "no match\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().setFocus();
    QTest::keyClicks(&window->editor(), "needle ");

    run(*window, "KS2");
    SearchWindow* search = window->findChild<SearchWindow*>();
    ASSERT_TRUE(search);
    QTest::keyClicks(&search->field(), "needle");
    QTest::keyClick(&search->field(), Qt::Key_Return);
    QTRY_VERIFY(!search->running());
    ASSERT_EQ(search->list().count(), 1);
    EXPECT_EQ(search->hits().front().file.filename(), "A001.txt");
    // Starting the search saved the edited current box, so the file already holds the typed text
    // and the editor is no longer marked as edited.
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "needle start\r\n");
    EXPECT_FALSE(window->editor().Edited());
}

TEST_F(LinkCommandsTest, HitsOfADocumentBoxLeftSelectNothing)
{
    writeBytes(memo() / "C005.txt", "needle\r\n");
    std::filesystem::create_directories(root() / "other");
    writeBytes(root() / "other" / "C005.txt", "something else\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    run(*window, "KS2");
    SearchWindow* search = window->findChild<SearchWindow*>();
    ASSERT_TRUE(search);
    QTest::keyClicks(&search->field(), "needle");
    QTest::keyClick(&search->field(), Qt::Key_Return);
    QTRY_VERIFY(!search->running());
    ASSERT_EQ(search->list().count(), 1);

    // The folder dialog is modal, so whileModal selects root/other and presses OK while the dialog
    // is up.
    desktop.whileModal = [&] {
        FolderBrowserDialog* dialog = window->documentBoxes().chooser().dialog();
        ASSERT_TRUE(dialog->selectFolder(QString::fromStdString((root() / "other").string())));
        dialog->okButton()->click();
    };
    run(*window, "Kmemodir");
    ASSERT_EQ(window->session().folder(), root() / "other/");

    QTest::keyClick(&search->field(), Qt::Key_Down);
    QTest::keyClick(&search->list(), Qt::Key_Return);
    // The hit's C005 belongs to the memo folder, not the folder now open, so the grid stays at (1,
    // 1) and beeps once.
    EXPECT_EQ(window->grid().currentCell(), (GridCell{1, 1}));
    EXPECT_EQ(desktop.texts(QStringLiteral("beep")).size(), 1);
}

} // namespace
} // namespace zadariv
