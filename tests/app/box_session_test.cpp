/*
 * Exercises BoxSession directly over an EditorModel, a CellModel grid and a fake desktop, with box
 * files in a temporary folder named by column letter and row, such as A001.txt for cell (1, 1).
 * Selecting a cell loads its box into the editor; selecting another saves, creates or deletes the
 * box left, depending on whether it was edited or emptied, and repaints that grid cell. The tests
 * cover line ends, leading tabs, soft wrapping of Shift-JIS text, protection, the viewing timer,
 * reload confirmation, and boxes that cannot be read or written.
 */
#include "app/box_session.h"
#include "fake_desktop_services.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include "store/box_files.h"
#include "store/cp932_codec.h"

#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>

namespace zadariv {
namespace {

using namespace std::chrono_literals;
using testing::readBytes;
using testing::writeBytes;

// Boxes hold Shift-JIS bytes, so Japanese text is encoded through the CP932 codec before it is
// typed or compared.
std::string sjis(const QString& text)
{
    return cp932::encode(text).bytes;
}

class BoxSessionTest : public ::testing::Test {
protected:
    // session is built from editor, grid and desktop, which are declared before it and so are
    // already constructed when it is.
    BoxSessionTest() : grid(27, 1000), session(editor, grid, desktop)
    {
        // Boxes are read from and written to the temporary directory itself.
        session.setFolder(dir.path());
        editor.setOptions(kMainWindowOptions);
        editor.setTabSize(4);
    }

    std::filesystem::path box(const char* name) const { return dir / name; }
    // Moves the caret to the end of the text, as a click there would.
    void typeAtEnd(std::string_view text)
    {
        // The caret column is the length of the last line's display form, so tabs count as they
        // are shown rather than as one byte each.
        const int last = editor.LineCount() - 1;
        editor.setCaret({static_cast<int>(editor.displayFormOf(last).size()), last});
        editor.InsertText(text);
    }
    // Setting the time two days back lets a later comparison tell whether the file was rewritten.
    void makeOld(const std::filesystem::path& file) { setModificationTime(file, FileTime(std::chrono::system_clock::now() - 48h)); }

    testing::TempDir dir;
    testing::FakeDesktopServices desktop;
    EditorModel editor;
    CellModel grid;
    BoxSession session;
};

TEST_F(BoxSessionTest, TypingIntoAnEmptyCellAndLeavingCreatesTheBox)
{
    ASSERT_TRUE(session.selectCell(1, 1));
    // A cell with no file is painted greyText while it is selected.
    EXPECT_EQ(grid.background(1, 1), colours::greyText);
    editor.InsertText("abc");
    // A lone carriage return starts a new line, which the saved file ends with CRLF.
    editor.InsertText("\r");
    editor.InsertText(sjis("日本語"));

    ASSERT_TRUE(session.selectCell(2, 1));

    EXPECT_EQ(readBytes(box("A001.txt")), "abc\r\n" + sjis("日本語") + "\r\n");
    // The grid cell shows the box's first line.
    EXPECT_EQ(grid.text(1, 1), "abc");
    EXPECT_EQ(grid.weight(1, 1), 1);
    EXPECT_NE(grid.background(1, 1), colours::greyText);
    EXPECT_EQ(session.previousBox(), (BoxAddress{1, 1}));
}

TEST_F(BoxSessionTest, EmptiedBoxIsDeletedWhenLeft)
{
    writeBytes(box("B003.txt"), "abc\r\n");
    ASSERT_TRUE(session.selectCell(2, 3));
    EXPECT_EQ(grid.text(2, 3), "abc");
    EXPECT_EQ(grid.weight(2, 3), 2);
    EXPECT_EQ(grid.textColour(2, 3), 0xFF0000u);
    // Clearing every line leaves the box empty, so leaving it deletes B003 and paints the cell
    // white again.
    editor.SelectAll();
    editor.DeleteSelection();

    ASSERT_TRUE(session.selectCell(1, 1));

    EXPECT_FALSE(fileExists(box("B003.txt")));
    EXPECT_EQ(grid.text(2, 3), "");
    EXPECT_EQ(grid.background(2, 3), colours::white);
}

TEST_F(BoxSessionTest, ReselectingWithoutChangesDoesNotWrite)
{
    writeBytes(box("A001.txt"), "abc\r\n");
    makeOld(box("A001.txt"));
    const FileTime before = modificationTime(box("A001.txt"));

    ASSERT_TRUE(session.selectCell(1, 1));
    // Selecting the same cell again and then another one must leave the unchanged file's time as
    // it was.
    ASSERT_TRUE(session.selectCell(1, 1));
    ASSERT_TRUE(session.selectCell(2, 2));

    EXPECT_EQ(modificationTime(box("A001.txt")), before);
}

TEST_F(BoxSessionTest, EditedBoxKeepsItsLineEndsAndLeadingTabs)
{
    const std::string original = "\tfirst\r\n\t\tsecond\r\n";
    writeBytes(box("A001.txt"), original);
    std::string expected = original;
    for (const char* added : {"x", "y", "z"}) {
        ASSERT_TRUE(session.selectCell(1, 1));
        typeAtEnd(added);
        ASSERT_TRUE(session.selectCell(1, 2));
        // Each round appends one line, so after three rounds the file ends with x, y and z lines,
        // each ended by CRLF.
        expected += std::string(added) + "\r\n";
        EXPECT_EQ(readBytes(box("A001.txt")), expected);
    }
}

TEST_F(BoxSessionTest, ProtectedBoxLoadsDisabledAndKeepsItsColourWhenLeft)
{
    writeBytes(box("C002.txt"), "!R\r\nkept\r\n");
    protectFile(box("C002.txt"));

    ASSERT_TRUE(session.selectCell(3, 2));
    EXPECT_FALSE(session.editorEnabled());
    EXPECT_TRUE(session.boxProtected());
    EXPECT_EQ(editor.fontColor(), colours::darkRed);
    for (int row = 0; row < editor.LineCount(); ++row)
        EXPECT_EQ(editor.LineAttr(row).fontColor, colours::darkRed) << "every loaded line is drawn in the colour, row " << row;
    // The cell skips the first line !R and shows kept.
    EXPECT_EQ(grid.text(3, 2), "kept");

    ASSERT_TRUE(session.selectCell(1, 1));
    // Leaving a protected box enables the editor again, while the grid keeps dark red text on red
    // for its cell.
    EXPECT_TRUE(session.editorEnabled());
    EXPECT_FALSE(session.boxProtected());
    EXPECT_EQ(grid.textColour(3, 2), colours::darkRed);
    EXPECT_EQ(grid.background(3, 2), colours::red);
    EXPECT_EQ(grid.weight(3, 2), 1);
    // Nothing is written back to a protected box.
    EXPECT_EQ(readBytes(box("C002.txt")), "!R\r\nkept\r\n");
}

TEST_F(BoxSessionTest, FailedSaveKeepsTheEditsAndTheCurrentBox)
{
    const std::filesystem::path folder = dir / "memo";
    std::filesystem::create_directory(folder);
    session.setFolder(folder);
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.InsertText("unsaved");
    // Renaming the folder away makes the save on leaving fail.
    std::filesystem::rename(folder, dir / "moved"); // the save has nowhere to go

    // A failed save makes selectCell return false and shows one message naming the box, while the
    // edits and the current box stay as they were.
    EXPECT_FALSE(session.selectCell(2, 1));

    ASSERT_EQ(desktop.messages().size(), 1);
    EXPECT_TRUE(desktop.messages().front().contains(QStringLiteral("A001.txt")));
    EXPECT_EQ(editor.GetLine(0), "unsaved");
    EXPECT_TRUE(editor.Edited());
    EXPECT_EQ(session.currentBox(), folder / "A001.txt");
}

TEST_F(BoxSessionTest, MissingBoxSelectedTwiceStaysGreyAndCreatesNothing)
{
    // Reselecting a missing box without typing creates no file and leaves the file status empty.
    ASSERT_TRUE(session.selectCell(4, 4));
    ASSERT_TRUE(session.selectCell(4, 4));
    EXPECT_FALSE(fileExists(box("D004.txt")));
    EXPECT_EQ(grid.background(4, 4), colours::greyText);
    EXPECT_TRUE(session.fileStatus().isEmpty());
}

TEST_F(BoxSessionTest, ViewingTimerTouchesTheBoxUnlessProtected)
{
    std::vector<int> timer;
    session.setViewingCountsAsChange(true);
    // The callback records each interval the session asks for; 0 stops the timer, as the test on
    // empty boxes below shows, so selecting a box records {0, 5000}.
    session.setViewingTimer([&](int milliseconds) { timer.push_back(milliseconds); });
    writeBytes(box("A001.txt"), "viewed\r\n");
    writeBytes(box("A002.txt"), "protected\r\n");
    makeOld(box("A001.txt"));
    makeOld(box("A002.txt"));
    protectFile(box("A002.txt"));
    const FileTime protectedTime = modificationTime(box("A002.txt"));

    ASSERT_TRUE(session.selectCell(1, 1));
    EXPECT_EQ(timer, (std::vector<int>{0, 5000}));
    // Firing the timer by hand touches A001, moving its time into the last minute.
    session.viewingTimerFired();
    EXPECT_GT(modificationTime(box("A001.txt")), FileTime(std::chrono::system_clock::now() - 1min));
    EXPECT_EQ(grid.background(1, 1), 0x90FFFFu);

    ASSERT_TRUE(session.selectCell(1, 2));
    // The protected A002 keeps its old time even when the timer fires.
    session.viewingTimerFired();
    EXPECT_EQ(modificationTime(box("A002.txt")), protectedTime);
}

TEST_F(BoxSessionTest, ReloadDiscardsEditsOnlyWhenConfirmed)
{
    writeBytes(box("A001.txt"), "abc\r\n");
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.InsertText("zz");
    // The first reload is declined and keeps the typed zz; the second is confirmed and loads the
    // file again.
    desktop.okCancelAnswers = {false, true};

    session.reload();
    EXPECT_EQ(editor.GetLine(0), "zzabc\r");
    session.reload();
    EXPECT_EQ(editor.GetLine(0), "abc\r");
    // Both reloads asked the same confirmation text.
    EXPECT_EQ(desktop.texts("okCancel"), QStringList(2, QStringLiteral("この箱の修正をやめにしても良いですか？")));
}

// The lines the user sees, without the line end mark and without the editor's own empty
// last line.
std::vector<std::string> shownLines(const EditorModel& editor)
{
    std::vector<std::string> lines;
    for (int row = 0; row < editor.LineCount(); ++row) {
        std::string text(editor.GetLine(row));
        // GetLine keeps the carriage return of a hard line; it is stripped so only the text is
        // compared.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        lines.push_back(text);
    }
    // An empty last line that is not a hard line is the editor's own, so {"ab\r", ""} gives
    // {"ab"}, while an empty hard line stays as a real empty line of the box.
    if (!lines.empty() && lines.back().empty() && !editor.isHardLine(editor.LineCount() - 1))
        lines.pop_back();
    return lines;
}

std::string asFileLines(const std::vector<std::string>& lines)
{
    std::string bytes;
    // Every line, the last included, gets CRLF, so {"a", "b"} gives "a\r\nb\r\n", the form a saved
    // box takes.
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Sixty full-width characters: a comma that can hang past the guide line at 38, an
// opening bracket that may not end a line, a closing one that may not start one.
const QString paragraph = QStringLiteral(
    "吾輩は猫である。名前はまだ無いのである、どこで生れたかとんと見当がつかぬの。「にゃあ」と泣いていた事だけは良く覚えている");

TEST_F(BoxSessionTest, TypedParagraphIsStoredAndShownAgainAsItWasCut)
{
    // Taking full-width characters as two columns, the guide at 38 fits 19 of them, and a comma
    // hanging past it makes 20, the bound checked below.
    ASSERT_EQ(paragraph.size(), 60);
    editor.setDefWrapPos(38);
    ASSERT_TRUE(session.selectCell(1, 1));
    // Typing one character at a time makes the editor wrap as the text grows, as it would for a
    // user.
    for (const QChar character : paragraph)
        editor.InsertText(sjis(QString(character)));
    const std::vector<std::string> typed = shownLines(editor);
    ASSERT_GE(typed.size(), 3u);
    for (const std::string& line : typed)
        EXPECT_LE(characterCount(line), 20) << line;

    ASSERT_TRUE(session.selectCell(2, 1));
    // The cut lines are saved as they are shown, each ended by CRLF.
    EXPECT_EQ(readBytes(box("A001.txt")), asFileLines(typed));
    makeOld(box("A001.txt"));
    const FileTime saved = modificationTime(box("A001.txt"));

    // Loading the saved box shows the same cut, counts as unedited and so is not written when
    // left.
    ASSERT_TRUE(session.selectCell(1, 1));
    EXPECT_EQ(shownLines(editor), typed);
    EXPECT_FALSE(editor.Edited());
    ASSERT_TRUE(session.selectCell(2, 1));
    EXPECT_EQ(modificationTime(box("A001.txt")), saved);
}

TEST_F(BoxSessionTest, LongLineWrittenElsewhereLoadsCutAndStaysUnwritten)
{
    editor.setDefWrapPos(38);
    const std::string line = sjis(paragraph);
    // The same long line is tried with a line end, without one, and after a tab followed by a
    // second line.
    for (const std::string& file : {line + "\r\n", line, "\t" + line + "\r\nnext\r\n"}) {
        writeBytes(box("A001.txt"), file);
        makeOld(box("A001.txt"));
        const FileTime before = modificationTime(box("A001.txt"));

        ASSERT_TRUE(session.selectCell(1, 1));
        // Loading cuts the single long line into several shown lines without marking the box
        // edited.
        EXPECT_GE(shownLines(editor).size(), 4u) << file;
        EXPECT_FALSE(editor.Edited()) << file;
        EXPECT_LE(editor.widestLineWidth(), 38 + 8) << file;
        ASSERT_TRUE(session.selectCell(2, 1));

        // The cuts made on loading are not written, so the bytes and the time stay as they were.
        EXPECT_EQ(readBytes(box("A001.txt")), file);
        EXPECT_EQ(modificationTime(box("A001.txt")), before);
    }
}

TEST_F(BoxSessionTest, BoxEndAndLeadingTabsSurviveRepeatedEdits)
{
    struct Case {
        const char* name;
        std::string file;
        Position at; // where each round types, as a display position
        const char* typed;
        int rounds;
        std::string expected;
    };
    // Display positions count expanded tabs: with tab size 4, two tabs and abc end at column 8 + 3
    // = 11, and four spaces and abc end at 7.
    const std::vector<Case> cases = {
        {"typed into an empty box", "", {0, 0}, "abc", 1, "abc\r\n"},
        {"leading tabs edited at the end", "\t\tabc\r\n", {11, 0}, "d", 1, "\t\tabcd\r\n"},
        {"leading tabs without a line end", "\t\tabc", {11, 0}, "d", 1, "\t\tabcd\r\n"},
        {"three rounds keep one line end", "abc\r\n", {0, 0}, "x", 3, "xxxabc\r\n"},
        {"two trailing empty lines", "abc\r\n\r\n\r\n", {0, 0}, "x", 3, "xxxabc\r\n\r\n\r\n"},
        {"indent from spaces stays spaces", "    abc\r\n", {7, 0}, "d", 2, "    abcdd\r\n"},
    };
    for (const Case& c : cases) {
        // An empty file in a case means the box has no file at all before the first round.
        if (!c.file.empty())
            writeBytes(box("A001.txt"), c.file);
        else
            std::filesystem::remove(box("A001.txt"));
        // Each round selects the box, types at the same spot and leaves, so saving must neither
        // add line ends nor turn spaces and tabs into one another.
        for (int round = 0; round < c.rounds; ++round) {
            ASSERT_TRUE(session.selectCell(1, 1)) << c.name;
            editor.setCaret(c.at);
            editor.InsertText(c.typed);
            ASSERT_TRUE(session.selectCell(2, 1)) << c.name;
        }
        EXPECT_EQ(readBytes(box("A001.txt")), c.expected) << c.name;
    }
}

// Root reads every file whatever its mode, so the box that cannot be read is a link to
// a file whose every read fails with EIO.
void makeUnreadableBox(const std::filesystem::path& box)
{
    std::filesystem::create_symlink("/proc/self/mem", box);
}

TEST_F(BoxSessionTest, UnreadableBoxIsNeitherDeletedNorWrittenWhenLeft)
{
    makeUnreadableBox(box("A001.txt"));

    ASSERT_TRUE(session.selectCell(1, 1));
    EXPECT_FALSE(session.editorEnabled());
    // The editor shows a message line instead of the box's contents and stays disabled.
    EXPECT_EQ(cp932::decode(editor.GetLine(0)), QStringLiteral("*** ファイルは読み出せませんでした ***"));
    // Leaving enables the editor again before the box is left: the message must not be
    // saved as the box's text, nor the box taken for an empty one.
    editor.InsertText("typed");
    ASSERT_TRUE(session.selectCell(2, 1));

    // The link itself survives with its target, the cell reads I/O ERR on red, and no message box
    // appears.
    EXPECT_TRUE(std::filesystem::is_symlink(box("A001.txt")));
    EXPECT_EQ(std::filesystem::read_symlink(box("A001.txt")), "/proc/self/mem");
    EXPECT_EQ(grid.text(1, 1), "I/O ERR");
    EXPECT_EQ(grid.background(1, 1), colours::red);
    EXPECT_TRUE(desktop.messages().isEmpty());
}

TEST_F(BoxSessionTest, ReloadOfAFifoInPlaceOfTheBoxDoesNotHang)
{
    writeBytes(box("A001.txt"), "abc\r\n");
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.InsertText("zz");
    std::filesystem::remove(box("A001.txt"));
    // A FIFO takes the box's place after loading; opening a FIFO for reading blocks until a writer
    // appears, so the reload must not wait on it.
    ASSERT_EQ(::mkfifo(box("A001.txt").c_str(), 0644), 0);
    desktop.okCancelAnswers = {true};

    session.reload();

    // The reload reports one message naming the box and keeps the edited text.
    ASSERT_EQ(desktop.messages().size(), 1);
    EXPECT_TRUE(desktop.messages().front().contains(QStringLiteral("A001.txt")));
    EXPECT_EQ(editor.GetLine(0), "zzabc\r");
}

TEST_F(BoxSessionTest, RevertingABoxNeverSavedSaysSoInJapanese)
{
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.InsertText("new");
    desktop.okCancelAnswers = {true};

    session.reload();

    // A box with no file cannot be reverted: a message says so, the edit stays and no file is
    // made.
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("この箱はまだ保存されていません。")});
    EXPECT_EQ(editor.GetLine(0), "new");
    EXPECT_FALSE(fileExists(box("A001.txt")));
}

TEST_F(BoxSessionTest, ViewingTimerStopsWhenAnEmptyBoxIsSelected)
{
    std::vector<int> timer;
    session.setViewingCountsAsChange(true);
    session.setViewingTimer([&](int milliseconds) { timer.push_back(milliseconds); });
    writeBytes(box("A001.txt"), "viewed\r\n");

    ASSERT_TRUE(session.selectCell(1, 1));
    ASSERT_EQ(timer.back(), 5000);
    // Moving to a cell with no file asks for an interval of 0 and paints the cell greyText.
    ASSERT_TRUE(session.selectCell(4, 4));

    EXPECT_EQ(timer.back(), 0);
    EXPECT_EQ(grid.background(4, 4), colours::greyText);
}

TEST_F(BoxSessionTest, EmptiedBoxThatIsALinkRemovesTheLinkOnly)
{
    const std::filesystem::path target = dir / "elsewhere.txt";
    writeBytes(target, "linked on purpose\r\n");
    // Two boxes link to one target file.
    std::filesystem::create_symlink(target, box("A001.txt"));
    std::filesystem::create_symlink(target, box("A002.txt"));

    // A link is read and written through, as the user meant it.
    ASSERT_TRUE(session.selectCell(1, 2));
    // Typing at the end of A002 and leaving writes through the link, appending a line to the
    // target while A002 stays a link.
    typeAtEnd("!");
    ASSERT_TRUE(session.selectCell(1, 1));
    EXPECT_TRUE(std::filesystem::is_symlink(box("A002.txt")));
    EXPECT_EQ(readBytes(target), "linked on purpose\r\n!\r\n");

    // Emptying A001 and leaving deletes only the link, leaving the target as it was.
    editor.SelectAll();
    editor.DeleteSelection();
    ASSERT_TRUE(session.selectCell(2, 1));

    // symlink_status looks at the link itself, not at the file it points to.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(box("A001.txt"))));
    EXPECT_EQ(readBytes(target), "linked on purpose\r\n!\r\n");
    EXPECT_EQ(grid.text(1, 1), "");
    EXPECT_EQ(grid.background(1, 1), colours::white);
}

} // namespace
} // namespace zadariv
