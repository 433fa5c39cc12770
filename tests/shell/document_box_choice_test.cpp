/*
 * Tests the checks behind choosing, naming and creating a document box folder under a data root.
 * The fixture builds a root holding the current box (memo), the transfer folder (work), a box with
 * an upper-case control file, a folder with no control file, and a folder whose name has a line
 * break. It also adds a folder outside the root and links to the root and to memo.
 * judgeDocumentBoxFolder is checked for its button state, status text and candidate path.
 * checkNewDocumentBoxName and createDocumentBoxFolder are checked for refusing names that exist or
 * leave the root.
 */
#include "shell/document_box_choice.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include "store/data_root.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

struct DocumentBoxChoiceTest : ::testing::Test {
    DocumentBoxChoiceTest()
    {
        for (const char* folder :
             {"root/memo", "root/work", "root/Other", "root/Fresh/inner", "outside", "root/two\nlines"})
            std::filesystem::create_directories(dir / folder);
        // memo and Other carry a control file; Fresh and its inner folder do not.
        testing::writeBytes(dir / "root/memo/control.ini", "[FILE]\r\n");
        testing::writeBytes(dir / "root/Other/CONTROL.INI", "[FILE]\r\n");
        testing::writeBytes(dir / "root/memo/A001.txt", "note\r\n");
        // The links let the cases check that a folder is judged by where it resolves, not by how
        // its path is spelt.
        std::filesystem::create_directory_symlink(dir / "root", dir / "outside/root-link");
        std::filesystem::create_directory_symlink(dir / "root/memo", dir / "outside/memo-link");
    }
    DocumentBoxFolders folders() const
    {
        // The root and the current box carry a trailing slash and the work folder does not, so the
        // cases exercise both forms.
        return {withTrailingSlash(dir / "root"), dir / "root/work", withTrailingSlash(dir / "root/memo")};
    }
    QString text(const std::filesystem::path& path) const { return pathText(path); }

    testing::TempDir dir;
};

TEST_F(DocumentBoxChoiceTest, EachSelectionGetsItsOwnStatusAndButton)
{
    struct Case {
        std::filesystem::path selected;
        OkButton ok;
        QString status;
        bool candidate;
    };
    const std::filesystem::path root = dir / "root";
    // Each case gives the expected button, status, and whether a candidate path comes back.
    const Case cases[] = {
        {root, OkButton::Disable, dataRootRefusal, false},
        {withTrailingSlash(root), OkButton::Disable, dataRootRefusal, false},
        // A link to the data root is the data root.
        {dir / "outside/root-link", OkButton::Disable, dataRootRefusal, false},
        {root / "work", OkButton::Disable, workFolderRefusal, false},
        {"/", OkButton::Disable, notAFolderRefusal, false},
        {"", OkButton::Disable, notAFolderRefusal, false},
        {root / "memo/A001.txt", OkButton::Disable, notAFolderRefusal, false},
        {root / "gone", OkButton::Disable, notAFolderRefusal, false},
        // zadariv.ini keeps one path per line.
        {root / "two\nlines", OkButton::Disable, notAFolderRefusal, false},
        {root / "memo", OkButton::Disable, currentBoxRefusal, true},
        {dir / "outside/memo-link", OkButton::Disable, currentBoxRefusal, true},
        // The control file is found in any letter case; the path keeps its own.
        {root / "Other", OkButton::Enable, text(root / "Other/"), true},
        {root / "Fresh", OkButton::Enable, text(root / "Fresh/") + QStringLiteral(" -> 現在綴箱ではありません"), true},
        {root / "Fresh/inner/", OkButton::Enable, text(root / "Fresh/inner/") + notYetABoxNote, true},
        {dir / "outside", OkButton::Enable, text(dir / "outside/") + notYetABoxNote, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.string());
        const FolderVerdict verdict = judgeDocumentBoxFolder(c.selected, folders());
        EXPECT_EQ(verdict.ok, c.ok);
        EXPECT_EQ(verdict.status, c.status);
        // The candidate is empty exactly when the case is no candidate; memo is refused yet still
        // a candidate.
        EXPECT_EQ(verdict.candidate.empty(), !c.candidate);
        if (c.candidate) {
            // A candidate always comes back as the selection with a trailing slash.
            EXPECT_EQ(verdict.candidate, withTrailingSlash(c.selected));
        }
    }
}

TEST_F(DocumentBoxChoiceTest, TheOpenDocumentBoxIsCurrentBeforeItsFirstClose)
{
    // Its control.ini is written when it is first left.
    DocumentBoxFolders fresh = folders();
    // Fresh has no control.ini, so the refusal can only come from matching the current path.
    fresh.current = withTrailingSlash(dir / "root/Fresh");
    const FolderVerdict verdict = judgeDocumentBoxFolder(dir / "root/Fresh", fresh);
    EXPECT_EQ(verdict.ok, OkButton::Disable);
    EXPECT_EQ(verdict.status, currentBoxRefusal);
}

TEST_F(DocumentBoxChoiceTest, TheWorkFolderIsRefusedInAnyLetterCase)
{
    // After the rename only "Work" exists on disk; the second check still passes the lower-case
    // spelling as the work folder.
    std::filesystem::rename(dir / "root/work", dir / "root/Work");
    DocumentBoxFolders moved = folders();
    moved.workFolder = dir / "root/Work";
    EXPECT_EQ(judgeDocumentBoxFolder(dir / "root/Work", moved).status, workFolderRefusal);
    // The program found the transfer folder under another spelling: still refused.
    EXPECT_EQ(judgeDocumentBoxFolder(dir / "root/Work", folders()).status, workFolderRefusal);
}

TEST_F(DocumentBoxChoiceTest, NewNamesThatExistOrReachOutsideAreRefused)
{
    // The link's target does not exist, but the name is taken, so "dangling" must count as
    // existing.
    std::filesystem::create_symlink(dir / "nowhere", dir / "root/dangling");
    const std::filesystem::path root = withTrailingSlash(dir / "root");
    // Existing names match in any letter case ("MEMO", "WORK"); any path separator, dot-only name,
    // ".." inside a name or line break is unusable.
    const std::pair<QString, NewBoxRefusal> cases[] = {
        {QStringLiteral("小説"), NewBoxRefusal::None},
        {QStringLiteral("memo2"), NewBoxRefusal::None},
        {QStringLiteral("memo"), NewBoxRefusal::Exists},
        {QStringLiteral("MEMO"), NewBoxRefusal::Exists},
        {QStringLiteral("WORK"), NewBoxRefusal::Exists},
        {QStringLiteral("dangling"), NewBoxRefusal::Exists},
        {QStringLiteral("a/b"), NewBoxRefusal::Unusable},
        {QStringLiteral("/tmp/x"), NewBoxRefusal::Unusable},
        {QStringLiteral(".."), NewBoxRefusal::Unusable},
        {QStringLiteral("../outside"), NewBoxRefusal::Unusable},
        {QStringLiteral("a..b"), NewBoxRefusal::Unusable},
        {QStringLiteral("."), NewBoxRefusal::Unusable},
        {QStringLiteral("two\nlines"), NewBoxRefusal::Unusable},
    };
    for (const auto& [name, refusal] : cases)
        EXPECT_EQ(checkNewDocumentBoxName(root, name), refusal) << name.toStdString();
}

TEST_F(DocumentBoxChoiceTest, CreatingMakesOneFolderUnderTheDataRoot)
{
    const std::filesystem::path root = withTrailingSlash(dir / "root");
    // Returns the new folder with a trailing slash, or nothing when the name is already taken.
    const auto made = createDocumentBoxFolder(root, QStringLiteral("小説"));
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, withTrailingSlash(dir / "root" / "小説"));
    EXPECT_TRUE(std::filesystem::is_directory(*made));
    // A name taken meanwhile is not taken over.
    EXPECT_FALSE(createDocumentBoxFolder(root, QStringLiteral("小説")));
}

} // namespace
} // namespace zadariv
