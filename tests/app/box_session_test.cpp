#include "app/box_session.h"
#include "fake_desktop_services.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include "store/box_files.h"
#include "store/cp932_codec.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zadariv {
namespace {

using namespace std::chrono_literals;
using testing::readBytes;
using testing::writeBytes;

std::string sjis(const QString& text)
{
    return cp932::encode(text).bytes;
}

class BoxSessionTest : public ::testing::Test {
protected:
    BoxSessionTest() : grid(27, 1000), session(editor, grid, desktop) { session.setFolder(dir.path()); }

    std::filesystem::path box(const char* name) const { return dir / name; }
    // Moves the caret to the end of the text, as a click there would.
    void typeAtEnd(std::string_view text)
    {
        const int last = editor.LineCount() - 1;
        editor.setCaret({static_cast<int>(editor.displayFormOf(last).size()), last});
        editor.InsertText(text);
    }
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
    EXPECT_EQ(grid.background(1, 1), colours::greyText);
    editor.InsertText("abc");
    editor.InsertText("\r");
    editor.InsertText(sjis("日本語"));

    ASSERT_TRUE(session.selectCell(2, 1));

    EXPECT_EQ(readBytes(box("A001.txt")), "abc\r\n" + sjis("日本語"));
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
        expected += added;
        EXPECT_EQ(readBytes(box("A001.txt")), expected);
    }
}

TEST_F(BoxSessionTest, ProtectedBoxLoadsDisabledAndKeepsItsColourWhenLeft)
{
    writeBytes(box("C002.txt"), "!R\r\nkept\r\n");
    protectFile(box("C002.txt"));

    ASSERT_TRUE(session.selectCell(3, 2));
    EXPECT_FALSE(session.editorEnabled());
    EXPECT_EQ(editor.fontColor(), colours::darkRed);
    EXPECT_EQ(grid.text(3, 2), "kept");

    ASSERT_TRUE(session.selectCell(1, 1));
    EXPECT_TRUE(session.editorEnabled());
    EXPECT_EQ(grid.textColour(3, 2), colours::darkRed);
    EXPECT_EQ(grid.background(3, 2), colours::red);
    EXPECT_EQ(grid.weight(3, 2), 1);
    EXPECT_EQ(readBytes(box("C002.txt")), "!R\r\nkept\r\n");
}

TEST_F(BoxSessionTest, FailedSaveKeepsTheEditsAndTheCurrentBox)
{
    const std::filesystem::path folder = dir / "memo";
    std::filesystem::create_directory(folder);
    session.setFolder(folder);
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.InsertText("unsaved");
    std::filesystem::rename(folder, dir / "moved"); // the save has nowhere to go

    EXPECT_FALSE(session.selectCell(2, 1));

    ASSERT_EQ(desktop.messages().size(), 1);
    EXPECT_TRUE(desktop.messages().front().contains(QStringLiteral("A001.txt")));
    EXPECT_EQ(editor.GetLine(0), "unsaved");
    EXPECT_TRUE(editor.Edited());
    EXPECT_EQ(session.currentBox(), folder / "A001.txt");
}

TEST_F(BoxSessionTest, MissingBoxSelectedTwiceStaysGreyAndCreatesNothing)
{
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
    session.setViewingTimer([&](int milliseconds) { timer.push_back(milliseconds); });
    writeBytes(box("A001.txt"), "viewed\r\n");
    writeBytes(box("A002.txt"), "protected\r\n");
    makeOld(box("A001.txt"));
    makeOld(box("A002.txt"));
    protectFile(box("A002.txt"));
    const FileTime protectedTime = modificationTime(box("A002.txt"));

    ASSERT_TRUE(session.selectCell(1, 1));
    EXPECT_EQ(timer, (std::vector<int>{0, 5000}));
    session.viewingTimerFired();
    EXPECT_GT(modificationTime(box("A001.txt")), FileTime(std::chrono::system_clock::now() - 1min));
    EXPECT_EQ(grid.background(1, 1), 0x90FFFFu);

    ASSERT_TRUE(session.selectCell(1, 2));
    session.viewingTimerFired();
    EXPECT_EQ(modificationTime(box("A002.txt")), protectedTime);
}

TEST_F(BoxSessionTest, ReloadDiscardsEditsOnlyWhenConfirmed)
{
    writeBytes(box("A001.txt"), "abc\r\n");
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.InsertText("zz");
    desktop.okCancelAnswers = {false, true};

    session.reload();
    EXPECT_EQ(editor.GetLine(0), "zzabc\r");
    session.reload();
    EXPECT_EQ(editor.GetLine(0), "abc\r");
    EXPECT_EQ(desktop.texts("okCancel"), QStringList(2, QStringLiteral("この箱の修正をやめにしても良いですか？")));
}

} // namespace
} // namespace zadariv
