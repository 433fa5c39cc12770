/*
 * Tests of FilePrimitives, the copy, append, rename, remove and discard layer that runs with the
 * desktop's busy indicator and reports refusals through its message box, and of how TransferArea
 * names, lists and clears clip files. The tests check both the boolean each call returns and that
 * the bytes on disk stay unchanged when a call is refused: for a protected target, a copy or
 * append onto itself, a missing source, or a rename onto an existing file.
 */
#include "ops_fixture.h"

#include "ops/file_primitives.h"
#include "ops/transfer_area.h"
#include "store/box_files.h"

namespace zadariv::testing {
namespace {

using FilePrimitivesTest = OpsTest;

TEST_F(FilePrimitivesTest, CopyReplacesTheTargetWithTheSourceBytes)
{
    FilePrimitives files(desktop);
    // The explicit length 7 keeps the NUL byte, so the copy is shown to be byte-exact; the longer
    // target must be truncated to the source's length.
    writeBytes(dir / "a", std::string("\x82\xa0\r\nx\0y", 7));
    writeBytes(dir / "b", "old and longer");
    EXPECT_TRUE(files.copy(dir / "a", dir / "b"));
    EXPECT_EQ(readBytes(dir / "b"), std::string("\x82\xa0\r\nx\0y", 7));
    // The busy indicator is started once and ended, leaving its depth at zero.
    EXPECT_EQ(desktop.busyStarts, 1);
    EXPECT_EQ(desktop.busyDepth, 0);
}

TEST_F(FilePrimitivesTest, CopyOrAppendOntoItselfIsRefusedWithTheMessage)
{
    FilePrimitives files(desktop);
    writeBytes(dir / "a", "text");
    EXPECT_FALSE(files.copy(dir / "a", dir / "a"));
    EXPECT_FALSE(files.append(dir / "a", dir / "a"));
    EXPECT_EQ(readBytes(dir / "a"), "text");
    // Both refusals show the same message, one for each call.
    EXPECT_EQ(desktop.messages(), QStringList(2, QStringLiteral("同じﾌｧｲﾙへのｺﾋﾟｰはできません 処理を中止します")));
}

// A missing source must not truncate or replace the target.
TEST_F(FilePrimitivesTest, CopyFromAMissingSourceLeavesTheTargetAlone)
{
    FilePrimitives files(desktop);
    writeBytes(dir / "b", "kept");
    EXPECT_FALSE(files.copy(dir / "missing", dir / "b"));
    EXPECT_EQ(readBytes(dir / "b"), "kept");
}

// The program may run as root, which the system would let through: these refusals are
// the program's own.
TEST_F(FilePrimitivesTest, AProtectedFileIsNeverWrittenRenamedOverOrRemoved)
{
    FilePrimitives files(desktop);
    writeBytes(dir / "source", "new");
    writeBytes(dir / "guarded", "mine");
    protectFile(dir / "guarded");

    EXPECT_FALSE(files.copy(dir / "source", dir / "guarded"));
    EXPECT_FALSE(files.append(dir / "source", dir / "guarded"));
    EXPECT_FALSE(files.rename(dir / "source", dir / "guarded"));
    EXPECT_FALSE(files.remove(dir / "guarded"));
    EXPECT_FALSE(files.discard(dir / "guarded"));

    EXPECT_EQ(readBytes(dir / "guarded"), "mine");
    EXPECT_EQ(readBytes(dir / "source"), "new");
    // A refused discard must not move the file to the trash either.
    EXPECT_TRUE(desktop.trashed.empty());
}

TEST_F(FilePrimitivesTest, RenameNeverReplacesAnExistingFile)
{
    FilePrimitives files(desktop);
    writeBytes(dir / "a", "a");
    writeBytes(dir / "b", "b");
    EXPECT_FALSE(files.rename(dir / "a", dir / "b"));
    EXPECT_EQ(readBytes(dir / "a"), "a");
    EXPECT_EQ(readBytes(dir / "b"), "b");
    EXPECT_TRUE(files.rename(dir / "a", dir / "c"));
    EXPECT_FALSE(fileExists(dir / "a"));
    EXPECT_EQ(readBytes(dir / "c"), "a");
}

TEST_F(FilePrimitivesTest, AppendAddsTheSourceAndTwoLineEnds)
{
    FilePrimitives files(desktop);
    writeBytes(dir / "a", "second");
    // A missing target is created; in either case the source is followed by two CR LF pairs.
    EXPECT_TRUE(files.append(dir / "a", dir / "new"));
    writeBytes(dir / "b", "first\r\n");
    EXPECT_TRUE(files.append(dir / "a", dir / "b"));
    EXPECT_EQ(readBytes(dir / "new"), "second\r\n\r\n");
    EXPECT_EQ(readBytes(dir / "b"), "first\r\nsecond\r\n\r\n");
}

TEST_F(FilePrimitivesTest, DiscardUsesTheTrashAndDeletesWhereThereIsNone)
{
    FilePrimitives files(desktop);
    writeBytes(dir / "kept", "to trash");
    EXPECT_TRUE(files.discard(dir / "kept"));
    EXPECT_FALSE(fileExists(dir / "kept"));
    EXPECT_EQ(trashed(), std::vector<std::string>{"to trash"});

    // With no trash folder the file is deleted outright, so the trash still holds one file;
    // discarding a file that no longer exists returns false.
    desktop.trashFolder.clear();
    writeBytes(dir / "gone", "deleted");
    EXPECT_TRUE(files.discard(dir / "gone"));
    EXPECT_FALSE(fileExists(dir / "gone"));
    EXPECT_EQ(trashed().size(), 1u);
    EXPECT_FALSE(files.discard(dir / "gone"));
}

TEST(TransferAreaTest, NumberedNamesKeepTheLastFourDigits)
{
    const TransferArea area("/w");
    EXPECT_EQ(area.singleBox(), "/w/clip.tmp");
    EXPECT_EQ(area.numbered(7), "/w/clip0007.tmp");
    EXPECT_EQ(area.numbered(120), "/w/clip0120.tmp");
    EXPECT_EQ(area.numbered(999), "/w/clip0999.tmp");
    // Only the last four digits are used, so 12345 maps to clip2345.tmp.
    EXPECT_EQ(area.numbered(12345), "/w/clip2345.tmp");
}

TEST_F(FilePrimitivesTest, OnlyTwelveCharacterTransferNamesAreReadAndClearingRemovesEveryClipFile)
{
    // Only "clip" plus four digits plus ".tmp" is listed, and number 0 is not: clip12, clip00071,
    // clipabcd and clip0000 are all skipped, as are clip.tmp and other names.
    for (const char* name : {"clip.tmp", "clip0001.tmp", "clip0120.tmp", "clip12.tmp", "clip00071.tmp", "clipabcd.tmp",
                             "clip0000.tmp", "other.tmp", "clip0003.txt"})
        writeBytes(work() / name, name);
    const TransferArea area(work());

    std::vector<std::pair<int, std::string>> found;
    for (const auto& [number, path] : area.numberedFiles())
        found.emplace_back(number, path.filename().string());
    // The listing comes back in ascending number order.
    EXPECT_EQ(found, (std::vector<std::pair<int, std::string>>{{1, "clip0001.tmp"}, {120, "clip0120.tmp"}}));

    area.clear();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(work()))
        left.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    // clear removes every clip*.tmp name, including the ones the listing skipped, and leaves other
    // names and extensions alone.
    EXPECT_EQ(left, (std::vector<std::string>{"clip0003.txt", "other.tmp"}));
}

} // namespace
} // namespace zadariv::testing
