/*
 * Tests BoxListing::scan, which reads a folder and keeps the box files it finds in address order,
 * each with its path, size and protection, plus the highest row read from any name. The tests
 * cover which names count as boxes, case twins resolving to the same file as boxFilePath,
 * symlinks, a folder holding every box, and FileError for a missing folder or a plain file.
 */
#include "store/box_listing.h"
#include "store/file_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zadariv {
namespace {

using testing::TempDir;
using testing::writeBytes;

// Copies the addresses out in listing order, so a whole listing compares against one vector.
std::vector<BoxAddress> addressesOf(const BoxListing& listing)
{
    std::vector<BoxAddress> addresses;
    for (const ListedBox& box : listing.boxes())
        addresses.push_back(box.address);
    return addresses;
}

TEST(BoxListing, FindsBoxFilesOfEveryKindAndSkipsTheRest)
{
    TempDir dir;
    writeBytes(dir / "A001.txt", "a");
    writeBytes(dir / "c007.TXT", "c");
    writeBytes(dir / "Z999.txt", "z");
    writeBytes(dir / "B002.txt", "protected");
    ::chmod((dir / "B002.txt").c_str(), 0444);
    writeBytes(dir / "B003.txt", "no permission at all");
    ::chmod((dir / "B003.txt").c_str(), 0);
    // Not boxes: other extensions, no column letter, row 0, hidden names, folders.
    writeBytes(dir / "A004.doc", "");
    writeBytes(dir / "control.ini", "");
    writeBytes(dir / "1001.txt", "");
    writeBytes(dir / "A000.txt", "");
    writeBytes(dir / ".A005.txt", "");
    writeBytes(dir / "index.htm", "");
    writeBytes(dir / "\xEF\xBC\xA1" "006.txt", ""); // full-width A
    std::filesystem::create_directory(dir / "D010.txt");

    const BoxListing listing = BoxListing::scan(dir.path());
    // The result is sorted by column, then row, whatever case the name or extension has.
    EXPECT_EQ(addressesOf(listing), (std::vector<BoxAddress>{{1, 1}, {2, 2}, {2, 3}, {3, 7}, {26, 999}}));
    EXPECT_EQ(listing.highestRow(), 999);
    ASSERT_NE(listing.find({3, 7}), nullptr);
    EXPECT_EQ(listing.find({3, 7})->path, dir / "c007.TXT");
    EXPECT_EQ(listing.find({3, 7})->info.size, 1u);
    EXPECT_TRUE(listing.find({2, 2})->info.isProtected);
    EXPECT_TRUE(listing.find({2, 3})->info.isProtected);
    EXPECT_FALSE(listing.find({1, 1})->info.isProtected);
    EXPECT_EQ(listing.find({4, 10}), nullptr);
    EXPECT_EQ(listing.find({1, 2}), nullptr);
}

TEST(BoxListing, LookAlikeNamesOnlySizeTheGrid)
{
    TempDir dir;
    writeBytes(dir / "A1000.txt", ""); // row 100 of column A, but not the file of box A100
    writeBytes(dir / "Apple.txt", "");
    writeBytes(dir / "B012abc.txt", "");
    const BoxListing listing = BoxListing::scan(dir.path());
    EXPECT_TRUE(listing.boxes().empty());
    // highestRow also takes rows from names that are not boxes: A1000.txt reads as row 100, so the
    // grid grows to 100 with no box listed.
    EXPECT_EQ(listing.highestRow(), 100);

    TempDir empty;
    // An empty folder gives highest row 0.
    EXPECT_EQ(BoxListing::scan(empty.path()).highestRow(), 0);
}

TEST(BoxListing, CaseTwinsResolveLikeBoxFilePath)
{
    TempDir dir;
    writeBytes(dir / "b012.txt", "lower");
    writeBytes(dir / "B012.TXT", "mixed");
    writeBytes(dir / "c001.txt", "lower");
    writeBytes(dir / "C001.txt", "upper");
    // Repeated scans must pick the same twin each time, the one boxFilePath also resolves, so the
    // choice does not depend on directory order.
    for (int run = 0; run < 3; ++run) {
        const BoxListing listing = BoxListing::scan(dir.path());
        ASSERT_EQ(listing.boxes().size(), 2u);
        EXPECT_EQ(listing.find({2, 12})->path, dir / "B012.TXT");
        EXPECT_EQ(listing.find({2, 12})->path, boxFilePath(dir.path(), {2, 12}));
        EXPECT_EQ(listing.find({3, 1})->path, dir / "C001.txt");
        EXPECT_EQ(listing.find({3, 1})->path, boxFilePath(dir.path(), {3, 1}));
    }
}

TEST(BoxListing, LinksToFilesCountDanglingOnesDoNot)
{
    TempDir dir;
    writeBytes(dir / "elsewhere", "x");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "A001.txt");
    // A link to a regular file counts as a box, while a dangling link is left out.
    std::filesystem::create_symlink(dir / "nothing", dir / "A002.txt");
    const BoxListing listing = BoxListing::scan(dir.path());
    EXPECT_EQ(addressesOf(listing), (std::vector<BoxAddress>{{1, 1}}));
}

TEST(BoxListing, FullFolder)
{
    TempDir dir;
    // All 26 × 999 = 25974 names, to check size and order at full scale.
    for (int column = 1; column <= 26; ++column)
        for (int row = 1; row <= 999; ++row)
            writeBytes(dir / boxFileName({column, row}), "");
    const BoxListing listing = BoxListing::scan(dir.path());
    ASSERT_EQ(listing.boxes().size(), 26u * 999u);
    EXPECT_EQ(listing.boxes().front().address, (BoxAddress{1, 1}));
    EXPECT_EQ(listing.boxes().back().address, (BoxAddress{26, 999}));
    EXPECT_TRUE(std::is_sorted(listing.boxes().begin(), listing.boxes().end(),
                               [](const ListedBox& a, const ListedBox& b) { return a.address < b.address; }));
}

TEST(BoxListing, MissingFolderThrows)
{
    TempDir dir;
    // A missing folder and a path naming a plain file both throw.
    EXPECT_THROW(BoxListing::scan(dir / "gone"), FileError);
    writeBytes(dir / "file", "");
    EXPECT_THROW(BoxListing::scan(dir / "file"), FileError);
}

} // namespace
} // namespace zadariv
