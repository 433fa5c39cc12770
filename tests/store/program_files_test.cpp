/*
 * Checks how findProgramDataFile picks a data file for a program path. A file in the program's own
 * folder wins over one in the sibling share/zadariv folder, a folder of the same name is passed
 * over, and when nothing matches the result is std::nullopt.
 */
#include "store/program_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zadariv {
namespace {

// Creates the parent folders first, since std::ofstream does not, and writes one byte so the file
// exists with content.
void touch(const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

TEST(ProgramFilesTest, FileBesideTheProgramComesBeforeTheInstalledOne)
{
    testing::TempDir dir;
    const std::filesystem::path program = dir / "usr" / "bin" / "zadariv";
    touch(program);

    EXPECT_EQ(findProgramDataFile(program, helpIndexName), std::nullopt);

    touch(dir / "usr" / "share" / "zadariv" / "help" / "index.html");
    EXPECT_EQ(findProgramDataFile(program, helpIndexName), dir / "usr" / "share" / "zadariv" / "help" / "index.html");

    // Adding the copy beside the program changes the result even though the installed copy is
    // still there.
    touch(dir / "usr" / "bin" / "help" / "index.html");
    EXPECT_EQ(findProgramDataFile(program, helpIndexName), dir / "usr" / "bin" / "help" / "index.html");
}

TEST(ProgramFilesTest, FolderOfTheSameNameIsNotAFile)
{
    testing::TempDir dir;
    // The program itself is never created here, so the search goes only by its path.
    const std::filesystem::path program = dir / "bin" / "zadariv";
    std::filesystem::create_directories(dir / "bin" / "zadariv.wav");
    touch(dir / "share" / "zadariv" / "zadariv.wav");
    EXPECT_EQ(findProgramDataFile(program, "zadariv.wav"), dir / "share" / "zadariv" / "zadariv.wav");
    // An empty program path has no folder to search from and finds nothing.
    EXPECT_EQ(findProgramDataFile({}, "zadariv.wav"), std::nullopt);
}

} // namespace
} // namespace zadariv
