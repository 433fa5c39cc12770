// A box changed on disk by another program while it is shown, through BoxSession and
// real files: the box is reloaded when it holds no edits, and otherwise nothing is
// written over text the program did not load unless the user says so.
#include "app/box_session.h"
#include "fake_desktop_services.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include "store/box_files.h"
#include "store/cp932_codec.h"

#include <gtest/gtest.h>

#include <optional>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

const QString changedQuestion = QStringLiteral("箱 A001.txt は他のプログラムで変更されました。\r\n編集中の内容で上書きしますか？");

enum class External { Rewrite, RewriteSameSize, Replace, Delete, ReplaceProtected, Touch };

void changeBehindTheProgram(const std::filesystem::path& file, External how)
{
    switch (how) {
    case External::Rewrite: // an editor that writes in place
        writeBytes(file, "theirs\r\nline 2\r\n");
        break;
    case External::RewriteSameSize: // within the file system's time step, same size
        writeBytes(file, "OLD\r\nLINE 2\r\nLINE 3\r\n");
        break;
    case External::Replace: // a sync tool: a new file renamed over the old one
        writeBytes(file.parent_path() / "sync.tmp", "theirs\r\nline 2\r\n");
        std::filesystem::rename(file.parent_path() / "sync.tmp", file);
        break;
    case External::Delete:
        std::filesystem::remove(file);
        break;
    case External::ReplaceProtected:
        writeBytes(file.parent_path() / "sync.tmp", "theirs\r\nline 2\r\n");
        protectFile(file.parent_path() / "sync.tmp");
        std::filesystem::rename(file.parent_path() / "sync.tmp", file);
        break;
    case External::Touch:
        setModificationTime(file, FileTime(std::chrono::system_clock::now() + std::chrono::hours(1)));
        break;
    }
}

struct Case {
    const char* name;
    std::optional<std::string> typed;  // typed at the start of the box, else no edit
    External external;
    std::optional<Answer> answer;       // scripted answer to the question, if it is asked
    bool leaves;                        // the selection of another cell goes through
    std::optional<std::string> a001;    // A001.txt afterwards (nothing: no file)
    std::optional<std::string> a002;    // the first empty box of the column afterwards
    bool messageNamesA002 = false;
};

// A box session on a folder of its own, for plain and table-driven tests alike.
template <typename Base>
class SessionOnDisk : public Base {
protected:
    SessionOnDisk() : grid(27, 1000), session(editor, grid, desktop)
    {
        session.setFolder(dir.path());
        editor.setOptions(kMainWindowOptions);
    }

    testing::TempDir dir;
    testing::FakeDesktopServices desktop;
    EditorModel editor;
    CellModel grid;
    BoxSession session;
};

class BoxDiskChangeTest : public SessionOnDisk<::testing::TestWithParam<Case>> {};

const std::string loaded = "old\r\nline 2\r\nline 3\r\n";

TEST_P(BoxDiskChangeTest, LeavingTheBoxAfterAnExternalChange)
{
    const Case& c = GetParam();
    writeBytes(dir / "A001.txt", loaded);
    ASSERT_TRUE(session.selectCell(1, 1));
    if (c.typed)
        editor.InsertText(*c.typed);
    changeBehindTheProgram(dir / "A001.txt", c.external);
    session.noticeDiskChange();
    if (c.answer)
        desktop.yesNoCancelAnswers.push_back(*c.answer);

    EXPECT_EQ(session.selectCell(2, 5), c.leaves);

    EXPECT_EQ(fileExists(dir / "A001.txt") ? std::optional(readBytes(dir / "A001.txt")) : std::nullopt, c.a001);
    EXPECT_EQ(fileExists(dir / "A002.txt") ? std::optional(readBytes(dir / "A002.txt")) : std::nullopt, c.a002);
    if (c.answer)
        EXPECT_EQ(desktop.texts(QStringLiteral("yesNoCancel:上書き")), QStringList{changedQuestion});
    else
        EXPECT_TRUE(desktop.texts(QStringLiteral("yesNoCancel:上書き")).isEmpty());
    if (c.messageNamesA002) {
        ASSERT_EQ(desktop.messages().size(), 1);
        EXPECT_TRUE(desktop.messages()[0].contains(QStringLiteral("A002.txt"))) << desktop.messages()[0].toStdString();
    } else {
        EXPECT_TRUE(desktop.messages().isEmpty()) << desktop.messages().join(u'\n').toStdString();
    }
    if (!c.leaves) {
        // Staying keeps the edits and the box.
        EXPECT_EQ(session.currentBox(), dir / "A001.txt");
        EXPECT_TRUE(editor.Edited());
        EXPECT_TRUE(session.saveCancelled());
    }
}

const std::string theirs = "theirs\r\nline 2\r\n";
const std::string mine = "mine old\r\nline 2\r\nline 3\r\n";

INSTANTIATE_TEST_SUITE_P(
    Rules, BoxDiskChangeTest,
    ::testing::Values(
        Case{"UneditedIsReloadedAndNotWritten", std::nullopt, External::Rewrite, std::nullopt, true, theirs, std::nullopt},
        Case{"UneditedReplacedByRename", std::nullopt, External::Replace, std::nullopt, true, theirs, std::nullopt},
        Case{"EditedOverwriteWritesTheEdits", "mine ", External::Rewrite, Answer::Yes, true, mine, std::nullopt},
        Case{"EditedNoKeepsTheirsAndSavesIntoTheFirstEmptyBox", "mine ", External::Replace, Answer::No, true, theirs, mine, true},
        Case{"EditedCancelStaysWithoutWriting", "mine ", External::Rewrite, Answer::Cancel, false, theirs, std::nullopt},
        Case{"SameSizeWriteInTheSameTimeStepIsNoticed", "mine ", External::RewriteSameSize, Answer::No, true,
             "OLD\r\nLINE 2\r\nLINE 3\r\n", mine, true},
        Case{"ATouchAloneIsNoChange", "mine ", External::Touch, std::nullopt, true, mine, std::nullopt},
        Case{"DeletedUneditedIsWrittenAgain", std::nullopt, External::Delete, std::nullopt, true, loaded, std::nullopt},
        Case{"DeletedEditedIsWrittenWithoutAsking", "mine ", External::Delete, std::nullopt, true, mine, std::nullopt},
        Case{"ReplacedByAProtectedFileUneditedLoadsIt", std::nullopt, External::ReplaceProtected, std::nullopt, true,
             theirs, std::nullopt},
        Case{"ReplacedByAProtectedFileEditedGoesToTheEmptyBox", "mine ", External::ReplaceProtected, std::nullopt, true,
             theirs, mine, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class BoxDiskChangeSessionTest : public SessionOnDisk<::testing::Test> {};

TEST_F(BoxDiskChangeSessionTest, UneditedReloadKeepsTheCaretLineAndSaysSo)
{
    writeBytes(dir / "A001.txt", loaded);
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.setCaret({2, 2});
    EXPECT_TRUE(session.noticeDiskChange().isEmpty()) << "nothing changed yet";

    writeBytes(dir / "A001.txt", "new 1\r\nnew 2\r\nnew 3\r\nnew 4\r\n");
    EXPECT_EQ(session.noticeDiskChange(), QStringLiteral("箱 A001.txt は他のプログラムで変更されたので、読み込み直しました。"));
    EXPECT_EQ(editor.GetLine(0), "new 1\r");
    EXPECT_EQ(editor.caret().row, 2);
    EXPECT_FALSE(editor.Edited());
    EXPECT_EQ(grid.text(1, 1), "new 1");
    EXPECT_TRUE(session.noticeDiskChange().isEmpty()) << "the reloaded text is the one on disk";

    // Shorter now: the caret goes to the last line there is.
    writeBytes(dir / "A001.txt", "x\r\n");
    session.noticeDiskChange();
    EXPECT_EQ(editor.caret().row, editor.LineCount() - 1);

    // Replaced by a protected file: loaded, and the editor is closed to typing.
    writeBytes(dir / "p.tmp", "protected\r\n");
    protectFile(dir / "p.tmp");
    std::filesystem::rename(dir / "p.tmp", dir / "A001.txt");
    session.noticeDiskChange();
    EXPECT_EQ(editor.GetLine(0), "protected\r");
    EXPECT_FALSE(session.editorEnabled());
    EXPECT_TRUE(desktop.calls.empty()) << "an unedited box is never asked about";
}

TEST_F(BoxDiskChangeSessionTest, EditedBoxIsOnlyReportedUntilItsSave)
{
    writeBytes(dir / "A001.txt", loaded);
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.InsertText("mine ");
    writeBytes(dir / "A001.txt", theirs);
    EXPECT_EQ(session.noticeDiskChange(), QStringLiteral("箱 A001.txt は他のプログラムで変更されました。保存するときに確認します。"));
    EXPECT_EQ(editor.GetLine(0), "mine old\r");
    EXPECT_EQ(readBytes(dir / "A001.txt"), theirs);
    EXPECT_TRUE(desktop.calls.empty());
}

TEST_F(BoxDiskChangeSessionTest, SaveWithNobodyToAskKeepsTheirFileAndPutsTheEditsIntoAnEmptyBox)
{
    writeBytes(dir / "A001.txt", loaded);
    writeBytes(dir / "A002.txt", "taken\r\n");
    std::filesystem::create_directory(dir / "a003.txt"); // anything under a box's name takes it
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.InsertText("mine ");
    writeBytes(dir / "A001.txt", theirs);

    EXPECT_TRUE(session.saveCurrentIfEdited(Asking::Nobody));
    EXPECT_EQ(readBytes(dir / "A001.txt"), theirs);
    EXPECT_EQ(readBytes(dir / "A004.txt"), mine);
    EXPECT_TRUE(desktop.calls.empty()) << "a logout or a signal has nobody to ask";
    EXPECT_EQ(grid.text(1, 4), "mine old");

    // The edits are safe elsewhere; the box shows what is on disk again.
    EXPECT_FALSE(editor.Edited());
    session.noticeDiskChange();
    EXPECT_EQ(editor.GetLine(0), "theirs\r");
}

TEST_F(BoxDiskChangeSessionTest, EmptyingABoxTakesNothingAnotherProgramWroteSince)
{
    writeBytes(dir / "A001.txt", loaded);
    ASSERT_TRUE(session.selectCell(1, 1));
    editor.SelectAll();
    editor.DeleteSelection();
    ASSERT_TRUE(editor.Edited());
    writeBytes(dir / "A001.txt", theirs);

    ASSERT_TRUE(session.selectCell(2, 5));
    EXPECT_EQ(readBytes(dir / "A001.txt"), theirs);
    EXPECT_FALSE(fileExists(dir / "A002.txt"));
    EXPECT_TRUE(desktop.calls.empty());
}

TEST(FirstEmptyBox, SameColumnFirstThenTheColumnsAfterItThenBefore)
{
    testing::TempDir dir;
    EXPECT_EQ(firstEmptyBox(dir.path(), 3), (BoxAddress{3, 1}));
    writeBytes(dir / "C001.txt", "x");
    writeBytes(dir / "c002.TXT", "x");
    EXPECT_EQ(firstEmptyBox(dir.path(), 3), (BoxAddress{3, 3}));
    for (int row = 1; row <= BoxAddress::rowCount; ++row)
        writeBytes(dir / boxFileName({26, row}), "x");
    EXPECT_EQ(firstEmptyBox(dir.path(), 26), (BoxAddress{1, 1})) << "after Z comes A";
    EXPECT_EQ(firstEmptyBox(dir / "missing", 1), std::nullopt);
}

} // namespace
} // namespace zadariv
