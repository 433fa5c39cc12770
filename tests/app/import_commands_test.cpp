/*
 * Drives imports in a full window: files dropped on the grid or the editor through drag-and-drop
 * events, and the column export and import items of the file menu. The fake desktop supplies the
 * file-dialog answers and records any messages, which the tests read back with the files on disk.
 */
#include "window_fixture.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "store/box_files.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

// These are the bytes the program is expected to store for the UTF-8 text below. The tests write
// the UTF-8 form and compare files and editor lines against this one.
const std::string nihongoSjis = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string nihongoUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";

class ImportCommandsTest : public testing::WindowFixture {
protected:
    // Drags file over the window and drops it at point, in the window's coordinates,
    // as the desktop does; the import runs once the drop has been answered.
    static bool dropFile(TForm1& window, const std::filesystem::path& file, QPoint point)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        // The enter event must be accepted before a drop is sent; if the window refuses the drag,
        // the helper returns false without dropping.
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        // The import runs only after the drop has been answered, so pending events are processed
        // before the results are read.
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
    // Maps a point 20 pixels inside the widget's corner into window coordinates, so the drop lands
    // on that widget.
    static QPoint over(TForm1& window, QWidget& widget) { return widget.mapTo(&window, QPoint(20, 20)); }
};

TEST_F(ImportCommandsTest, AUtf8FileDroppedOnTheGridBecomesTheCurrentBoxInShiftJis)
{
    writeBytes(memo() / "B002.txt", "kept\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    writeBytes(dir / "note.txt", nihongoUtf8 + "\nsecond\n");

    // The empty box the opening made for A1 is no box: nothing is asked.
    ASSERT_TRUE(dropFile(*window, dir / "note.txt", over(*window, window->grid())));
    // Line feeds become CR LF, and the text is stored in Shift JIS as the current box A001.
    EXPECT_EQ(readBytes(memo() / "A001.txt"), nihongoSjis + "\r\nsecond\r\n");
    EXPECT_EQ(window->editor().GetLine(0), nihongoSjis + "\r");
    EXPECT_EQ(window->grid().model().text(1, 1), nihongoSjis);
    EXPECT_TRUE(window->statusPanelText(1).endsWith(QStringLiteral("A001.txt")));
    EXPECT_TRUE(desktop.calls.empty());

    // A box of the open document box is selected, not imported.
    ASSERT_TRUE(dropFile(*window, memo() / "B002.txt", over(*window, window->grid())));
    EXPECT_EQ(window->grid().col(), 2);
    EXPECT_EQ(window->grid().row(), 2);
    EXPECT_EQ(window->editor().GetLine(0), "kept\r");
}

TEST_F(ImportCommandsTest, ATextFileDroppedOnTheEditorGoesInAtTheCaretAsOneUndoStep)
{
    writeBytes(memo() / "A001.txt", "start end\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Column 6 is just after "start ", so the dropped text splits the line there: the first
    // dropped line joins "start ", and "middle " is joined to the rest.
    window->editor().model().placeCaret({6, 0});
    writeBytes(dir / "note.txt", nihongoUtf8 + "\nmiddle ");

    ASSERT_TRUE(dropFile(*window, dir / "note.txt", over(*window, window->editor())));
    EXPECT_EQ(window->editor().GetLine(0), "start " + nihongoSjis + "\r");
    EXPECT_EQ(window->editor().GetLine(1), "middle end\r");
    EXPECT_TRUE(window->editor().hasFocus());
    // A single undo removes the whole insertion and restores the original two lines.
    window->editor().Undo();
    EXPECT_EQ(window->editor().GetLine(0), "start end\r");
    EXPECT_EQ(window->editor().LineCount(), 2);
    // The box is saved as ever, when it is left.
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "start end\r\n");
}

TEST_F(ImportCommandsTest, ColumnExportAndImportRunFromTheFileMenu)
{
    writeBytes(memo() / "A001.txt", "one\r\n");
    writeBytes(memo() / "A003.txt", "three\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);

    // The fake save dialog answers with out.txt. The export writes column A there and puts the
    // file's path on the clipboard.
    desktop.fileAnswers = {dir / "out.txt"};
    window->commands().action(QStringLiteral("KF1output"))->trigger();
    EXPECT_EQ(readBytes(dir / "out.txt"), "\x97\xF1\x96\xBC\x81\x46 A\r\n\r\none\r\n\r\n\r\nthree\r\n\r\n\r\n");
    EXPECT_EQ(desktop.clipboard, QString::fromStdString((dir / "out.txt").string()));

    writeBytes(dir / "in.txt", nihongoUtf8);
    // Cell (2, 5) is B005, which does not exist yet, so the imported file becomes that box, stored
    // in Shift JIS and shown in the editor.
    window->grid().setCurrentCell(2, 5);
    desktop.filesAnswers = {{dir / "in.txt"}};
    window->commands().action(QStringLiteral("KF1input"))->trigger();
    EXPECT_EQ(readBytes(memo() / "B005.txt"), nihongoSjis);
    EXPECT_EQ(window->grid().model().text(2, 5), nihongoSjis);
    EXPECT_EQ(window->editor().GetLine(0), nihongoSjis);
    EXPECT_TRUE(desktop.messages().isEmpty());
}

TEST_F(ImportCommandsTest, AnImportThatStopsIsNotTakenForAnotherProgramsChange)
{
    writeBytes(memo() / "A002.txt", "already here\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    writeBytes(dir / "one.txt", "one\n");
    writeBytes(dir / "two.txt", "two\n");
    // The window watches the folder at most once a second; a message box runs the
    // event loop for as long as it is up.
    desktop.whileMessage = [] { QTest::qWait(1500); };
    // Although two.txt is listed first, A001 receives one.txt, so the files go in by name. The
    // next target, A002, already exists, so the import stops with a single message.
    desktop.filesAnswers = {{dir / "two.txt", dir / "one.txt"}};
    window->commands().action(QStringLiteral("KF1input"))->trigger();

    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("入力先に既にファイルがあります\r\n入力処理を中断します")});
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "one\r\n");
    EXPECT_EQ(window->editor().GetLine(0), "one\r");
    // The stop must not be reported as a change by another program, even though the folder watch
    // had time to run while the message was up.
    EXPECT_FALSE(window->statusBar()->currentMessage().contains(QStringLiteral("他のプログラム")))
        << window->statusBar()->currentMessage().toStdString();
}

} // namespace
} // namespace zadariv
