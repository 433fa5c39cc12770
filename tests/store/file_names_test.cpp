/*
 * Tests resolveInFolder, which finds a file whatever the letter case of the name asked for, and
 * otherwise joins the name to the folder as given.
 */
#include "store/file_names.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::TempDir;
using testing::writeBytes;

TEST(ResolveInFolder, FindsAFileWrittenInAnotherCase)
{
    TempDir dir;
    writeBytes(dir / "b012.txt", "x");
    writeBytes(dir / "zadariv.INI", "");
    EXPECT_EQ(resolveInFolder(dir.path(), "B012.txt"), dir / "b012.txt");
    EXPECT_EQ(resolveInFolder(dir.path(), "zadariv.ini"), dir / "zadariv.INI");
}

// Neither a missing file nor a missing folder is an error.
TEST(ResolveInFolder, MissingFileKeepsTheNameAsGiven)
{
    TempDir dir;
    EXPECT_EQ(resolveInFolder(dir.path(), "B012.txt"), dir / "B012.txt");
    EXPECT_EQ(resolveInFolder(dir / "no-such-folder", "A001.txt"), dir / "no-such-folder" / "A001.txt");
}

// With names that differ only in case, the answer is fixed, and asking twice checks that calls
// agree.
TEST(ResolveInFolder, CaseTwinsResolveTheSameWayEveryTime)
{
    TempDir dir;
    writeBytes(dir / "b012.txt", "lower");
    writeBytes(dir / "B012.TXT", "upper");
    // An exact match wins; otherwise the byte-wise smallest of the twins.
    EXPECT_EQ(resolveInFolder(dir.path(), "b012.txt"), dir / "b012.txt");
    EXPECT_EQ(resolveInFolder(dir.path(), "B012.txt"), dir / "B012.TXT");
    EXPECT_EQ(resolveInFolder(dir.path(), "B012.txt"), dir / "B012.TXT");
}

} // namespace
} // namespace zadariv
