/*
 * Tests the main window, TForm1, from start to close. Each test builds a data root under a
 * temporary folder, starts ProgramEntry on it and opens the document box. It then checks what the
 * grid, the editor, the status bar, the fake desktop and the files on disk show. The tests cover
 * first starts, window placement, saving at close and at session end, protected boxes, reference
 * mode, removal of half-written saves, changes by other processes and current boxes that cannot be
 * read.
 */
#include "app/main_window.h"
#include "fake_desktop_services.h"
#include "fake_tray_icon.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "store/box_files.h"
#include "store/cp932_codec.h"
#include "store/ini_file.h"

#include <QApplication>
#include <QProcess>
#include <QStatusBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        std::filesystem::create_directory(dir / "lock");
        // The data root of a start without arguments, which holds the placement.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "home").string()));
    }
    ~MainWindowTest() override { qunsetenv("XDG_DATA_HOME"); }

    // Starts the program on the data root dir/root, as `zadariv <root> [-r]` would.
    std::unique_ptr<TForm1> startWindow(bool reference = false)
    {
        std::filesystem::create_directories(root());
        // The root is the only argument; a "-r" after it starts the copy in reference mode.
        std::vector<std::string> arguments{root().string()};
        if (reference)
            arguments.push_back("-r");
        entry = std::make_unique<ProgramEntry>(arguments, dir / "bin" / "zadariv", desktop,
                                               QString::fromStdString((dir / "lock").string()));
        if (!entry->prepare())
            return nullptr;
        auto window = std::make_unique<TForm1>(entry->start(), desktop, std::make_unique<testing::FakeTrayIcon>());
        // The constructor leaves the opening pending, as the test of saving before the box is open
        // shows, so the box is opened here.
        window->openDocumentBox();
        return window;
    }
    std::filesystem::path root() const { return dir / "root"; }
    std::filesystem::path memo() const { return root() / "memo"; }

    testing::TempDir dir;
    testing::FakeDesktopServices desktop;
    std::unique_ptr<ProgramEntry> entry;
};

TEST_F(MainWindowTest, FirstStartInAnEmptyFolder)
{
    auto window = startWindow();
    ASSERT_TRUE(window);

    EXPECT_TRUE(std::filesystem::is_directory(memo()));
    EXPECT_TRUE(std::filesystem::is_directory(root() / "work"));
    // The settings record the memo folder with a trailing separator, which the test builds by
    // appending an empty path component.
    EXPECT_EQ(IniFile(root() / "zadariv.ini").readString("SG", "memopath", ""), (memo() / "").string());
    // The empty first box written while opening is gone again: A1 is an empty current box.
    EXPECT_FALSE(fileExists(memo() / "A001.txt"));
    EXPECT_EQ(window->grid().currentCell(), (GridCell{1, 1}));
    // The empty current box shows as a grey cell, and row 0 holds row numbers as three digits
    // after a space, such as " 007".
    EXPECT_EQ(window->grid().model().background(1, 1), colours::greyText);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("綴箱 - ") + QString::fromStdString((memo() / "").string()));
    EXPECT_EQ(window->grid().model().text(0, 7), " 007");
    EXPECT_TRUE(desktop.messages().isEmpty());
}

TEST_F(MainWindowTest, FirstStartWithoutPlacementOpensLargeWithTenRowsShown)
{
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();
    QApplication::processEvents();

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect geometry = window->geometry();
    const double share = double(geometry.width()) * geometry.height() / (double(available.width()) * available.height());
    // With no saved placement the window covers about two thirds of the available screen area,
    // within 0.05. Its centre lies within 4 pixels of the screen's centre.
    EXPECT_NEAR(share, 2.0 / 3.0, 0.05);
    EXPECT_LE((geometry.center() - available.center()).manhattanLength(), 4);

    // Row 10 must fit wholly inside the grid's viewport, and the editor must still be taller than
    // three grid rows.
    const QRect tenth = window->grid().cellRect(1, 10);
    ASSERT_FALSE(tenth.isEmpty());
    EXPECT_LE(tenth.bottom(), window->grid().viewport()->height());
    EXPECT_GT(window->editor().height(), 3 * window->grid().cellRect(1, 1).height());
}

TEST_F(MainWindowTest, StaleCurrentBoxBecomesAnEmptyGreyCell)
{
    std::filesystem::create_directories(memo());
    // control.ini names B012 as the current box, though no such file exists, and labels column 2
    // "Ideas".
    writeBytes(memo() / "control.ini", "[FILE]\r\ncurrent=B012.txt\r\n[LABEL]\r\nColName2=Ideas\r\n");

    auto window = startWindow();
    ASSERT_TRUE(window);

    // The stale entry still selects (2, 12). That cell shows as empty and grey, and no file is
    // created for it; the column header takes the label after a space, in bold weight 2.
    EXPECT_EQ(window->grid().currentCell(), (GridCell{2, 12}));
    EXPECT_FALSE(fileExists(memo() / "B012.txt"));
    EXPECT_EQ(window->grid().model().background(2, 12), colours::greyText);
    EXPECT_EQ(window->grid().model().text(2, 0), " Ideas");
    EXPECT_EQ(window->grid().model().weight(2, 0), 2);
}

TEST_F(MainWindowTest, ClosingSavesTheBoxTheSettingsAndControlIni)
{
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A003.txt", "note\r\n");
    writeBytes(memo() / "control.ini", "[FILE]\r\ncurrent=A003.txt\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->editor().GetLine(0), "note\r");

    // InsertText goes in at the caret, at the start of the first line, so closing saves "my note".
    window->editor().InsertText("my ");
    window->close();

    EXPECT_EQ(readBytes(memo() / "A003.txt"), "my note\r\n");
    EXPECT_EQ(IniFile(memo() / "control.ini").readString("FILE", "current", ""), "A003.txt");
    // A font size of 12 is written even though no font setting was given.
    EXPECT_EQ(IniFile(root() / "zadariv.ini").readInteger("Font", "Size", 0), 12);
}

TEST_F(MainWindowTest, SessionEndSavesWhatClosingSavesAndTheEditingGoesOn)
{
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A003.txt", "note\r\n");
    writeBytes(memo() / "control.ini", "[FILE]\r\ncurrent=A003.txt\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().InsertText("my ");

    // Unlike close, saveAtSessionEnd leaves the window running. The box is saved and marked
    // unedited, the caret stays after "my ", and both settings files are written, including the
    // placement section.
    window->saveAtSessionEnd();

    EXPECT_EQ(readBytes(memo() / "A003.txt"), "my note\r\n");
    EXPECT_FALSE(window->editor().Edited());
    EXPECT_EQ(window->editor().model().caret(), (Position{3, 0}));
    EXPECT_EQ(IniFile(memo() / "control.ini").readString("FILE", "current", ""), "A003.txt");
    EXPECT_EQ(IniFile(root() / "zadariv.ini").readInteger("Font", "Size", 0), 12);
    EXPECT_TRUE(IniFile(root() / "zadariv.ini").hasSection("TForm1"));
}

TEST_F(MainWindowTest, SessionEndOrCloseBeforeTheBoxIsOpenKeepsTheUsersSettings)
{
    std::filesystem::create_directories(root());
    writeBytes(root() / "zadariv.ini", "[Font]\r\nSize=20\r\n");
    entry = std::make_unique<ProgramEntry>(std::vector<std::string>{root().string()}, dir / "bin" / "zadariv", desktop,
                                           QString::fromStdString((dir / "lock").string()));
    ASSERT_TRUE(entry->prepare());
    // The window is built without openDocumentBox, so its opening is still pending when it is
    // asked to save.
    TForm1 window(entry->start(), desktop);
    ASSERT_TRUE(window.openingPending());
    const std::string settings = readBytes(root() / "zadariv.ini");
    ASSERT_NE(settings.find("Size=20"), std::string::npos);

    window.saveAtSessionEnd();
    // Both a session-end save and a close must leave zadariv.ini byte for byte as it was, keeping
    // Size=20, and must create no control.ini.
    EXPECT_EQ(readBytes(root() / "zadariv.ini"), settings);

    window.close();
    EXPECT_EQ(readBytes(root() / "zadariv.ini"), settings);
    EXPECT_FALSE(std::filesystem::exists(memo() / "control.ini"));
}

TEST_F(MainWindowTest, PlacementComesFromTheHomeDataRootAndGoesToThisOne)
{
    std::filesystem::create_directories(dir / "home" / "zadariv");
    writeBytes(dir / "home" / "zadariv" / "zadariv.ini",
               "[TForm1]\r\nPlaceShowCmd=1\r\nMTRXHeight=150\r\nPlaceNormalPos.Left=10\r\n"
               "PlaceNormalPos.Top=20\r\nPlaceNormalPos.Right=710\r\nPlaceNormalPos.Bottom=520\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();
    // The saved Right and Bottom are exclusive: 710 - 10 = 700 wide and 520 - 20 = 500 high.
    EXPECT_EQ(window->geometry(), QRect(10, 20, 700, 500));

    // The placement was read from the home data root, dir/home/zadariv, but closing writes it into
    // this root's zadariv.ini.
    window->close();

    const IniFile written(root() / "zadariv.ini");
    EXPECT_EQ(written.readInteger("TForm1", "PlaceNormalPos.Right", 0), 710);
    EXPECT_EQ(written.readInteger("TForm1", "MTRXHeight", 0), 150);
}

TEST_F(MainWindowTest, ProtectedBoxIsReadOnlyNotDisabled)
{
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A001.txt", "kept text\r\nsecond\r\n");
    protectFile(memo() / "A001.txt");
    writeBytes(root() / "zadariv.ini", "[SG]\r\nmemopath=" + (memo() / "").string() + "\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    TAFEdit& edit = window->editor();
    ASSERT_EQ(edit.GetLine(0), "kept text\r");

    // Readable: enabled, in the protected colour, and its text can be selected and copied.
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_TRUE(edit.ReadOnly());
    EXPECT_EQ(edit.model().LineAttr(0).fontColor, colours::darkRed);
    EXPECT_EQ(edit.rowDraw(0).runs.front().text, colours::darkRed);
    edit.setFocus();
    // Sends each press and release straight to the editor, with the text of a typed character,
    // instead of going through QTest.
    auto key = [&edit](int code, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(&edit, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(&edit, &release);
    };
    // Four presses of Shift+Right select "kept", which Copy1 puts on the clipboard.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    window->commands().action("Copy1")->trigger();
    EXPECT_EQ(desktop.clipboard, QStringLiteral("kept"));
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());

    // Typing, pasting and cutting are refused; the status bar says why, once.
    key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // The first refused keystroke shows a message that mentions protection (保護). The message is
    // then cleared, so the test can check that later refusals stay silent.
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(QStringLiteral("保護"))) << window->statusBar()->currentMessage().toStdString();
    window->statusBar()->clearMessage();
    window->commands().action("Paste1")->trigger();
    window->commands().action("Cut1")->trigger();
    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty()) << "said once";
    EXPECT_EQ(edit.GetLine(0), "kept text\r");
    EXPECT_FALSE(edit.Edited());

    // Another box is editable again.
    ASSERT_TRUE(window->grid().setCurrentCell(2, 1));
    // Moving to cell (2, 1) ends read-only, and the close that follows must leave the protected
    // box unwritten.
    EXPECT_FALSE(edit.ReadOnly());
    window->close();
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "kept text\r\nsecond\r\n");
}

TEST_F(MainWindowTest, ReferenceModeWritesNothingAtClose)
{
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A001.txt", "read only\r\n");
    writeBytes(root() / "zadariv.ini", "[SG]\r\nmemopath=" + (memo() / "").string() + "\r\n");
    auto window = startWindow(true);
    ASSERT_TRUE(window);
    // With -r the title carries the reference label, cutting is disabled and the text is dark red.
    EXPECT_TRUE(window->referenceMode());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("綴箱:参照用"));
    EXPECT_FALSE(window->commands().action("CeCut")->isEnabled());
    EXPECT_EQ(window->editor().model().fontColor(), colours::darkRed);

    window->editor().InsertText("typed ");
    // The typed text is discarded. The close writes no box and no control.ini, and writes neither
    // the Font nor the TForm1 section into the settings.
    window->close();

    EXPECT_EQ(readBytes(memo() / "A001.txt"), "read only\r\n");
    EXPECT_FALSE(fileExists(memo() / "control.ini"));
    EXPECT_FALSE(IniFile(root() / "zadariv.ini").hasSection("Font"));
    EXPECT_FALSE(IniFile(root() / "zadariv.ini").hasSection("TForm1"));
}

TEST_F(MainWindowTest, OpeningRemovesTheTemporaryFilesOfKilledSavesOutsideReferenceMode)
{
    std::filesystem::create_directories(memo());
    // These are leftovers of interrupted saves, one beside a box, one beside control.ini and one
    // beside zadariv.ini. Each is a dot, the file's name, a dot, twelve hex digits and a tilde.
    const std::filesystem::path left[] = {memo() / ".A001.txt.0123456789ab~", memo() / ".control.ini.00000000ffff~",
                                          root() / ".zadariv.ini.abcdef012345~"};
    for (const auto& file : left)
        writeBytes(file, "half a save");
    // .notes~ does not have that form, so it must survive.
    writeBytes(memo() / ".notes~", "the user's own");

    auto viewer = startWindow(true);
    ASSERT_TRUE(viewer);
    // A reference copy removes nothing. Both the viewer and its entry are destroyed before the
    // normal start.
    viewer->close();
    for (const auto& file : left)
        EXPECT_TRUE(fileExists(file)) << file << ": a viewing copy writes nothing";
    viewer.reset();
    entry.reset();

    auto window = startWindow();
    ASSERT_TRUE(window);
    for (const auto& file : left)
        EXPECT_FALSE(fileExists(file)) << file;
    EXPECT_EQ(readBytes(memo() / ".notes~"), "the user's own");
}

TEST_F(MainWindowTest, GridFollowsBoxesAnotherProcessAddsRemovesAndChanges)
{
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A001.txt", "current\r\n");
    writeBytes(memo() / "B002.txt", "to be removed\r\n");
    writeBytes(memo() / "C003.txt", "old caption\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    const CellModel& cells = window->grid().model();
    ASSERT_EQ(cells.text(3, 3), "old caption");

    // Another process adds D004 with a leading "!R", removes B002 and rewrites C003, all outside
    // the window.
    QProcess shell;
    shell.setWorkingDirectory(QString::fromStdString(memo().string()));
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                            QStringLiteral("printf '!Rnew box\\r\\n' > D004.txt && rm B002.txt"
                                                           " && printf 'new caption\\r\\n' > C003.txt")});
    ASSERT_TRUE(shell.waitForFinished(10000));

    // The grid learns of these changes through its folder watch, so the test waits up to five
    // seconds. D004 shows without the "!R" and with background 0x0000FF, B002's cell empties and
    // C003 shows its new first line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cells.text(4, 4) == "new box"; }, 5000));
    EXPECT_EQ(cells.background(4, 4), 0x0000FFu);
    EXPECT_EQ(cells.text(2, 2), "");
    EXPECT_EQ(cells.text(3, 3), "new caption");
    EXPECT_EQ(cells.text(1, 1), "current");
    EXPECT_EQ(cells.weight(1, 1), 2) << "the current box stays bold";
}

TEST_F(MainWindowTest, UneditedCurrentBoxChangedOnDiskIsShownAsItIsNow)
{
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A001.txt", "one\r\ntwo\r\nthree\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    // The caret on row 1 must survive the reload: the text is replaced but the caret row is kept.
    window->editor().model().placeCaret({0, 1});

    writeBytes(memo() / "A001.txt", "uno\r\ndos\r\ntres\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->editor().GetLine(0) == "uno\r"; }, 3000));
    EXPECT_EQ(window->editor().caret().row, 1);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("箱 A001.txt は他のプログラムで変更されたので、読み込み直しました。"));
}

TEST_F(MainWindowTest, TwoCopiesEditingOneBoxAskInsteadOfOverwriting)
{
    // The normal copy opens its home data root; the second copy is started on the same
    // folder with an argument, which takes no lock.
    const std::filesystem::path home = dir / "home" / "zadariv";
    std::filesystem::create_directories(home / "memo");
    writeBytes(home / "memo" / "A001.txt", "shared\r\n");
    // With no arguments this copy opens its home data root under dir/home.
    ProgramEntry normalEntry(std::vector<std::string>{}, dir / "bin" / "zadariv", desktop,
                             QString::fromStdString((dir / "lock").string()));
    ASSERT_TRUE(normalEntry.prepare());
    TForm1 normal(normalEntry.start(), desktop);
    normal.openDocumentBox();

    testing::FakeDesktopServices secondDesktop;
    ProgramEntry secondEntry(std::vector<std::string>{home.string()}, dir / "bin" / "zadariv", secondDesktop,
                             QString::fromStdString((dir / "lock").string()));
    ASSERT_TRUE(secondEntry.prepare());
    TForm1 second(secondEntry.start(), secondDesktop);
    second.openDocumentBox();
    ASSERT_EQ(normal.editor().GetLine(0), "shared\r");
    ASSERT_EQ(second.editor().GetLine(0), "shared\r");

    // Both copies edit the same box, and the first close writes "first shared".
    normal.editor().InsertText("first ");
    second.editor().InsertText("second ");
    normal.close();
    ASSERT_EQ(readBytes(home / "memo" / "A001.txt"), "first shared\r\n");

    // The second close finds the file changed since it was read and asks whether to overwrite it.
    // Answering No keeps the first copy's text, saves the second copy's edits as the new box A002
    // and reports that in a message.
    secondDesktop.yesNoCancelAnswers.push_back(Answer::No);
    second.close();
    EXPECT_EQ(secondDesktop.texts(QStringLiteral("yesNoCancel:上書き")),
              QStringList{QStringLiteral("箱 A001.txt は他のプログラムで変更されました。\r\n編集中の内容で上書きしますか？")});
    EXPECT_EQ(readBytes(home / "memo" / "A001.txt"), "first shared\r\n");
    EXPECT_EQ(readBytes(home / "memo" / "A002.txt"), "second shared\r\n");
    EXPECT_EQ(secondDesktop.messages(),
              QStringList{QStringLiteral("箱 A001.txt は他のプログラムで変更されたので、編集中の内容は箱 A002.txt に保存しました。")});
}

TEST_F(MainWindowTest, ReadOnlySettingsFileMeansReferenceModeWithTheUsualTitle)
{
    std::filesystem::create_directories(memo());
    writeBytes(root() / "zadariv.ini", "[SG]\r\nmemopath=" + (memo() / "").string() + "\r\n");
    // A settings file that cannot be written puts the copy in reference mode, but the title keeps
    // the usual form, not the reference one.
    protectFile(root() / "zadariv.ini");
    auto window = startWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->referenceMode());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("綴箱 - ")));

    window->close();
    // Not even the placement is written, so nothing is refused either.
    EXPECT_TRUE(desktop.messages().isEmpty());
}

TEST_F(MainWindowTest, MenuCopyTakesCtrlCFromTheGrid)
{
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A001.txt", "copy me\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();
    QApplication::setActiveWindow(window.get());
    window->editor().SelectAll();
    window->grid().setFocus();

    // Ctrl+C with the grid focused goes to the menu's Copy. It copies the editor's selection with
    // CR LF turned into LF and moves the focus to the editor.
    QTest::keyClick(&window->grid(), Qt::Key_C, Qt::ControlModifier);

    EXPECT_EQ(desktop.clipboard, QStringLiteral("copy me\n"));
    EXPECT_TRUE(window->editor().hasFocus());
    EXPECT_FALSE(fileExists(root() / "work" / "clip.tmp")); // no box was copied
}

TEST_F(MainWindowTest, ColumnHeaderClickRenamesTheColumn)
{
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->show();
    // The first input answer renames column C. The second answer is an empty string, and after it
    // the header shows the letter C again.
    desktop.inputAnswers = {QStringLiteral("予定"), QString()};
    const QRect header = window->grid().cellRect(3, 0);

    QTest::mouseClick(window->grid().viewport(), Qt::LeftButton, {}, header.center());
    EXPECT_EQ(cp932::decode(window->grid().model().text(3, 0)), QStringLiteral("予定"));
    EXPECT_EQ(window->grid().model().weight(3, 0), 2);

    QTest::mouseClick(window->grid().viewport(), Qt::LeftButton, {}, header.center());
    EXPECT_EQ(window->grid().model().text(3, 0), "C");
    EXPECT_EQ(desktop.texts("input").front(), QStringLiteral("列名変更|今選択している列の名前を入力してください| C"));
}

TEST_F(MainWindowTest, UnreadableCurrentBoxIsNotDeletedAtOpening)
{
    std::filesystem::create_directories(memo());
    // Root reads any file, so the unreadable box is a link to one whose reads fail.
    std::filesystem::create_symlink("/proc/self/mem", memo() / "A002.txt");
    writeBytes(memo() / "control.ini", "[FILE]\r\ncurrent=A002.txt\r\n");

    auto window = startWindow();
    ASSERT_TRUE(window);
    window->close();

    EXPECT_TRUE(std::filesystem::is_symlink(memo() / "A002.txt"));
    // The unreadable box stays on disk, and its cell reads "I/O ERR" instead of being treated as
    // empty.
    EXPECT_EQ(window->grid().model().text(1, 2), "I/O ERR");
}

// The current box named by control.ini is something no box can be.
class BadCurrentBoxTest : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadCurrentBoxTest, OneBadCurrentBoxEntryLeavesTheRestOpened)
{
    const std::string kind = GetParam();
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A002.txt", "second\r\n");
    writeBytes(memo() / "control.ini", "[FILE]\r\ncurrent=B005.txt\r\n");
    const std::filesystem::path bad = memo() / "B005.txt";
    // B005 becomes a directory, a named pipe or a link to itself; none of these can be read as a
    // box.
    if (kind == "directory")
        std::filesystem::create_directory(bad);
    else if (kind == "fifo")
        ASSERT_EQ(::mkfifo(bad.c_str(), 0644), 0);
    else
        std::filesystem::create_symlink(bad, bad);

    auto window = startWindow();
    ASSERT_TRUE(window);

    EXPECT_EQ(window->grid().model().text(1, 2), "second");
    EXPECT_EQ(window->grid().model().text(0, 7), " 007");
    // The bad entry is still selected as (2, 5), the rest of the folder opens, and exactly one
    // message names B005.txt.
    EXPECT_EQ(window->grid().currentCell(), (GridCell{2, 5}));
    ASSERT_EQ(desktop.messages().size(), 1);
    EXPECT_TRUE(desktop.messages().front().contains(QStringLiteral("B005.txt")));
    window->close();
    // symlink_status is used because the self-link has no target that exists; the bad entry must
    // be left in place.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(bad)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadCurrentBoxTest, ::testing::Values("directory", "fifo", "symlinkLoop"));

TEST_F(MainWindowTest, AReferenceCopyDoesNotMoveTheMainWindow)
{
    std::filesystem::create_directories(memo());
    const std::string placement = "[TForm1]\r\nPlaceShowCmd=1\r\nMTRXHeight=150\r\nPlaceNormalPos.Left=300\r\n"
                                  "PlaceNormalPos.Top=200\r\nPlaceNormalPos.Right=1000\r\nPlaceNormalPos.Bottom=700\r\n";
    writeBytes(root() / "zadariv.ini", "[SG]\r\nmemopath=" + (memo() / "").string() + "\r\n" + placement);
    const std::string before = readBytes(root() / "zadariv.ini");
    auto window = startWindow(true);
    ASSERT_TRUE(window);
    window->show();
    // A reference copy ignores the saved placement at 300, 200 and opens at the origin. It also
    // writes nothing, so the settings file stays byte for byte the same.
    EXPECT_EQ(window->pos(), QPoint(0, 0));

    window->close();
    window.reset();

    EXPECT_EQ(readBytes(root() / "zadariv.ini"), before);
}

TEST_F(MainWindowTest, StatusBarLineCountFollowsEveryChangeAndLoad)
{
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A001.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
    writeBytes(memo() / "A002.txt", "only\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    const auto shown = [&] {
        // Events are processed first, so any queued update of the status panel has run before it
        // is read.
        QCoreApplication::processEvents();
        return window->statusPanelText(2);
    };
    const auto lines = [&] { return QString::number(window->editor().LineCount()); };
    EXPECT_EQ(shown(), lines());

    window->grid().setCurrentCell(1, 2);
    ASSERT_EQ(window->editor().GetLine(0), "only\r");
    EXPECT_EQ(shown(), lines());

    const QString beforePaste = lines();
    desktop.clipboard = QStringLiteral("a\nb\nc\n");
    window->commands().action("Paste1")->trigger();
    ASSERT_NE(lines(), beforePaste);
    EXPECT_EQ(shown(), lines());
    window->commands().action("Undo1")->trigger();
    ASSERT_EQ(lines(), beforePaste);
    EXPECT_EQ(shown(), lines());
    window->commands().action("Redo1")->trigger();
    EXPECT_EQ(shown(), lines());

    // The reload asks for confirmation and the fake answers OK; moving back to A001 then loads the
    // four-line box, whose count must show.
    desktop.okCancelAnswers = {true};
    window->session().reload();
    window->grid().setCurrentCell(1, 1);
    EXPECT_EQ(shown(), lines());
}

} // namespace
} // namespace zadariv
