/*
 * Tests the start-up rules: how the arguments pick a data folder and reference mode, the name used
 * to find another running instance, and where the default data folder lies. It also tests how
 * prepareStartFolders makes or finds the data root with its memo and work folders.
 * prepareStartFolders takes a parsed CommandLine and the default root. It returns the folders, an
 * error message when a folder is missing or cannot be made, and a warning when the settings file
 * cannot be written. Each test works in its own temporary folder.
 */
#include "store/data_root.h"
#include "store/ini_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Only the first two arguments count, and -r or -R in either one turns on reference mode. Any
// other first argument is taken as the folder, as given. Single-instance mode holds with no
// arguments or an empty first argument, but not with a lone -r.
TEST(CommandLineRule, FolderAndReferenceMode)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string folder;
        bool referenceMode;
        bool singleInstance;
    };
    const Case cases[] = {
        {{}, "", false, true},
        {{"/data"}, "/data", false, false},
        {{"-r"}, "", true, false},
        {{"-R"}, "", true, false},
        {{"-r", "/data"}, "/data", true, false},
        {{"/data", "-r"}, "/data", true, false},
        {{"/data", "-R"}, "/data", true, false},
        {{"/data", "other"}, "/data", false, false},
        {{"", "-r"}, "", true, true},
        {{"/data", "x", "-r"}, "/data", false, false}, // only the first two count
        {{"-rr"}, "-rr", false, false},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(line.folder, c.folder) << label;
        EXPECT_EQ(line.referenceMode, c.referenceMode) << label;
        EXPECT_EQ(line.singleInstance, c.singleInstance) << label;
    }
}

// The program's file name is lower-cased and cut to seven characters before the fixed suffix; a
// shorter name is kept whole.
TEST(InstanceName, LowerCaseFirstSevenCharacters)
{
    EXPECT_EQ(instanceName("/opt/ab.exe"), QStringLiteral("ab.exe_hPrevInst"));
    EXPECT_EQ(instanceName("C/LongProgramName.exe"), QStringLiteral("longpro_hPrevInst"));
    EXPECT_EQ(instanceName("/usr/bin/zadariv"), QStringLiteral("zadariv_hPrevInst"));
    // Seven characters, not seven bytes: no character is cut in half.
    EXPECT_EQ(instanceName("/usr/bin/綴箱プログラム本体"), QStringLiteral("綴箱プログラム_hPrevInst"));
}

// An absolute XDG data folder wins over the home folder, and an empty or relative one is ignored.
// A settings file beside the program, in any letter case, puts the data root there instead. Each
// result ends in a slash.
TEST(DefaultDataRoot, XdgFolderHomeOrBesideTheProgram)
{
    TempDir dir;
    const auto program = dir / "bin";
    std::filesystem::create_directory(program);
    EXPECT_EQ(defaultDataRoot(program, "/xdg/data", "/home/u"), std::filesystem::path("/xdg/data/zadariv/"));
    EXPECT_EQ(defaultDataRoot(program, "", "/home/u"), std::filesystem::path("/home/u/.local/share/zadariv/"));
    EXPECT_EQ(defaultDataRoot(program, "relative/ignored", "/home/u"), std::filesystem::path("/home/u/.local/share/zadariv/"));

    writeBytes(program / "Zadariv.INI", ""); // any letter case
    EXPECT_EQ(defaultDataRoot(program, "/xdg/data", "/home/u"), std::filesystem::path(program.native() + "/"));
}

// With no folder argument, the default root and its missing parents are created, memo and work are
// made inside it, and memopath is recorded.
TEST(PrepareStartFolders, FirstStartMakesTheFoldersAndRecordsMemopath)
{
    TempDir dir;
    const auto root = dir / "share" / "zadariv/"; // its parent does not exist yet either
    const StartResult result = prepareStartFolders(parseCommandLine({}), root);
    ASSERT_TRUE(result.folders) << result.error.toStdString();
    EXPECT_TRUE(result.warning.isEmpty());
    EXPECT_EQ(result.folders->dataRoot, root);
    EXPECT_EQ(result.folders->memoFolder.native(), root.native() + "memo/");
    EXPECT_EQ(result.folders->workFolder.native(), root.native() + "work/");
    EXPECT_TRUE(std::filesystem::is_directory(root / "memo"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "work"));
    EXPECT_EQ(IniFile(root / "zadariv.ini").readString("SG", "memopath", ""), root.native() + "memo/");

    // Nothing else was written, and a second start changes nothing.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"memo", "work", "zadariv.ini"}));
    // A second start finds memo already there, so the replaced settings file keeps every byte.
    writeBytes(root / "zadariv.ini", "[SG]\r\nmemopath=/elsewhere/\r\n");
    ASSERT_TRUE(prepareStartFolders(parseCommandLine({}), root).folders);
    EXPECT_EQ(readBytes(root / "zadariv.ini"), "[SG]\r\nmemopath=/elsewhere/\r\n");
}

// A missing folder argument is an error that names the folder, and nothing is created, not even
// the default root. A regular file given as the folder is refused too.
TEST(PrepareStartFolders, CommandLineFolderMustExist)
{
    TempDir dir;
    const std::string missing = (dir / "ない").native();
    const StartResult result = prepareStartFolders(parseCommandLine({missing}), dir / "default/");
    EXPECT_FALSE(result.folders);
    EXPECT_EQ(result.error, QStringLiteral("起動パラメータ１のフォルダ \"%1\" がありません").arg(QString::fromStdString(missing)));
    EXPECT_FALSE(std::filesystem::exists(dir / "ない"));
    EXPECT_FALSE(std::filesystem::exists(dir / "default"));

    writeBytes(dir / "plain-file", "");
    EXPECT_FALSE(prepareStartFolders(parseCommandLine({"-r", (dir / "plain-file").native()}), dir / "default/").folders);
}

// Existing memo and work folders are found in any letter case and keep their own spelling in the
// result.
TEST(PrepareStartFolders, CommandLineFolderWithExistingFoldersInAnyCase)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "Memo");
    std::filesystem::create_directory(dir / "WORK");
    const StartResult result = prepareStartFolders(parseCommandLine({dir.path().native(), "-r"}), dir / "default/");
    ASSERT_TRUE(result.folders) << result.error.toStdString();
    EXPECT_EQ(result.folders->dataRoot.native(), dir.path().native() + "/");
    EXPECT_EQ(result.folders->memoFolder.native(), dir.path().native() + "/Memo/");
    EXPECT_EQ(result.folders->workFolder.native(), dir.path().native() + "/WORK/");
    EXPECT_FALSE(std::filesystem::exists(dir / "zadariv.ini")); // memo was there: nothing to record
    EXPECT_FALSE(std::filesystem::exists(dir / "default"));
}

TEST(PrepareStartFolders, RelativeFolderBecomesAbsolute)
{
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The working folder is changed so that the relative argument resolves inside the temporary
    // folder. It is restored before any assertion can end the test early.
    std::filesystem::current_path(dir.path());
    std::filesystem::create_directory("data");
    const StartResult result = prepareStartFolders(parseCommandLine({"data"}), "/nonexistent/");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(result.folders) << result.error.toStdString();
    EXPECT_EQ(result.folders->dataRoot.native(), (dir / "data").native() + "/");
}

// A file named memo where the folder belongs gives an error naming memo, and a default root below
// a regular file cannot be made.
TEST(PrepareStartFolders, WhatCannotBeMadeGivesAClearError)
{
    TempDir dir;
    writeBytes(dir / "memo", "a file where the folder should be");
    StartResult result = prepareStartFolders(parseCommandLine({dir.path().native()}), "/nonexistent/");
    EXPECT_FALSE(result.folders);
    EXPECT_TRUE(result.error.contains(QStringLiteral("memo"))) << result.error.toStdString();

    writeBytes(dir / "blocker", "");
    result = prepareStartFolders(parseCommandLine({}), dir / "blocker" / "zadariv/");
    EXPECT_FALSE(result.folders);
    EXPECT_TRUE(result.error.contains(QStringLiteral("を作成できません"))) << result.error.toStdString();
}

// A settings file without write permission does not stop the start: the folders are made, a
// warning is returned, and the file keeps its bytes.
TEST(PrepareStartFolders, ProtectedSettingsFileStillStarts)
{
    TempDir dir;
    writeBytes(dir / "zadariv.ini", "[Font]\r\nSize=14\r\n");
    ::chmod((dir / "zadariv.ini").c_str(), 0444);
    const StartResult result = prepareStartFolders(parseCommandLine({dir.path().native()}), "/nonexistent/");
    ASSERT_TRUE(result.folders) << result.error.toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "memo"));
    EXPECT_TRUE(result.warning.contains(QStringLiteral("に書き込めません"))) << result.warning.toStdString();
    EXPECT_EQ(readBytes(dir / "zadariv.ini"), "[Font]\r\nSize=14\r\n");
}

} // namespace
} // namespace zadariv
