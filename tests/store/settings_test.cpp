/*
 * Checks reading and writing of the settings ini files and the word list. Each test works in a
 * fresh TempDir. A read layers what the file holds over fixed defaults, and the second argument to
 * readSettings is the folder the default memo path is built from. The tests cover file, section
 * and key names in any case; numbers as decimal, 0x or $ hex; fallback to the default on values
 * that are not numbers; the fixed key order of the close-time write, which keeps lines it does not
 * own; and FileError with a fixed message when a file cannot be written.
 */
#include "store/settings.h"

#include "store/file_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

const std::string minchoName = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";                 // ＭＳ 明朝
const std::string gothicName = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック

TEST(SettingsTest, MissingFileGivesEveryDefault)
{
    TempDir dir;
    // The file does not exist, so every value below comes from the defaults.
    const IniFile ini(dir / "zadariv.ini");
    const Settings settings = readSettings(ini, dir.path());
    EXPECT_EQ(settings.editorFont.name, minchoName);
    EXPECT_EQ(settings.editorFont.size, 12);
    EXPECT_EQ(settings.editorFont.colour, 0x80000008u);
    EXPECT_EQ(settings.editorFont.style, 0);
    EXPECT_EQ(settings.gridFont.name, gothicName);
    EXPECT_EQ(settings.gridFont.size, 10);
    EXPECT_EQ(settings.gridFont.colour, 0x80000008u);
    EXPECT_EQ(settings.gridFont.style, 0);
    EXPECT_EQ(settings.editorBackground, 0xFFFFFFu);
    EXPECT_FALSE(settings.allFolders);
    EXPECT_FALSE(settings.viewingCountsAsChange);
    EXPECT_TRUE(settings.trayIcon);
    EXPECT_FALSE(settings.startHidden);
    EXPECT_EQ(settings.guideLine, 38);
    EXPECT_EQ(settings.keywords, "TOVELA");
    // Native strings are compared so the exact spelling counts, including the single separator
    // after the base folder and the trailing slash.
    EXPECT_EQ(settings.memoPath.native(), dir.path().native() + "/memo/");
    EXPECT_FALSE(std::filesystem::exists(dir / "zadariv.ini")) << "reading creates nothing";
}

TEST(SettingsTest, ReadsWindowsWrittenValuesWithTheirQuirks)
{
    TempDir dir;
    // The file on disk is upper case and the section and key names vary in case, yet the
    // lower-case name below still reads them.
    writeBytes(dir / "ZADARIV.INI",
               "[font]\r\n"
               "NAME=\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E\r\n"
               "Size=14\r\n"
               "Color=0x0000FF\r\n"
               "Style=3\r\n"
               "MColor=red\r\n"
               "MSize=$10\r\n"
               "[SG]\r\n"
               "HaikeiColor=-2147483643\r\n"
               "AllFld=1\r\n"
               "sansyo=-1\r\n"
               "TTray=0\r\n"
               "Icon=yes\r\n"
               "GuideLine=0\r\n"
               "Keywords=   TOVELA \x95\x5C   \r\n"
               "memopath=/boxes/mine\r\n");
    const Settings settings = readSettings(IniFile(dir / "zadariv.ini"), "/root/");
    EXPECT_EQ(settings.editorFont.name, gothicName);
    EXPECT_EQ(settings.editorFont.size, 14);
    // Color=0x0000FF is parsed as hex and gives colours::red.
    EXPECT_EQ(settings.editorFont.colour, colours::red);
    EXPECT_EQ(settings.editorFont.style, 3);
    // MColor=red is not a number, so the grid colour keeps its default.
    EXPECT_EQ(settings.gridFont.colour, colours::windowText) << "Color=red gives the default";
    // The $ prefix marks hex, so MSize=$10 gives 16.
    EXPECT_EQ(settings.gridFont.size, 16);
    // A negative decimal is taken as its unsigned 32-bit value: -2147483643 + 2^32 = 0x80000005.
    EXPECT_EQ(settings.editorBackground, colours::windowBackground);
    EXPECT_TRUE(settings.allFolders);
    // sansyo=-1 reads as true, so any nonzero number counts as on.
    EXPECT_TRUE(settings.viewingCountsAsChange);
    EXPECT_FALSE(settings.trayIcon);
    EXPECT_FALSE(settings.startHidden) << "not a number: the default";
    // Zero is a valid guide line and is not replaced by the default 38.
    EXPECT_EQ(settings.guideLine, 0);
    // Spaces around the keywords are trimmed, and the space between words is kept.
    EXPECT_EQ(settings.keywords, "TOVELA \x95\x5C");
    // A trailing slash is added to a memo path that lacks one.
    EXPECT_EQ(settings.memoPath, "/boxes/mine/");

    writeBytes(dir / "other.ini", "[Font]\r\nColor=$0000FF\r\n[SG]\r\nmemopath=\r\n");
    const Settings other = readSettings(IniFile(dir / "other.ini"), "/root");
    EXPECT_EQ(other.editorFont.colour, colours::red);
    // The base "/root" has no trailing slash, yet the default still becomes "/root/memo/".
    EXPECT_EQ(other.memoPath, "/root/memo/") << "an empty folder gives the default";
}

TEST(SettingsTest, CloseTimeWriteUsesItsOrderAndRoundTrips)
{
    TempDir dir;
    IniFile ini(dir / "zadariv.ini");
    // The memo path built from "/data/" is written out and then read back below in place of the
    // default from "/elsewhere/".
    Settings settings = readSettings(ini, "/data/");
    settings.editorFont.colour = colours::darkRed;
    settings.gridFont.style = 5;
    settings.trayIcon = false;
    settings.keywords = "TOVELA";
    writeSettings(ini, settings);
    // Colours with the top bit set are written as signed decimals, so the grid colour 0x80000008
    // appears as -2147483640, while 0x80 and 0xFFFFFF stay positive. Booleans are written as 0 or
    // 1.
    EXPECT_EQ(readBytes(dir / "zadariv.ini"), "[Font]\r\n"
                                              "Name=" + minchoName + "\r\n"
                                              "Size=12\r\n"
                                              "Color=128\r\n"
                                              "Style=0\r\n"
                                              "MName=" + gothicName + "\r\n"
                                              "MSize=10\r\n"
                                              "MColor=-2147483640\r\n"
                                              "MStyle=5\r\n"
                                              "[SG]\r\n"
                                              "HaikeiColor=16777215\r\n"
                                              "memopath=/data/memo/\r\n"
                                              "AllFld=0\r\n"
                                              "sansyo=0\r\n"
                                              "TTray=0\r\n"
                                              "Icon=0\r\n"
                                              "GuideLine=38\r\n"
                                              "Keywords=TOVELA\r\n");

    const Settings again = readSettings(IniFile(dir / "zadariv.ini"), "/elsewhere/");
    EXPECT_EQ(again.editorFont.colour, colours::darkRed);
    EXPECT_EQ(again.gridFont.colour, colours::windowText);
    EXPECT_EQ(again.gridFont.style, 5);
    EXPECT_FALSE(again.trayIcon);
    EXPECT_EQ(again.memoPath, "/data/memo/");
}

TEST(SettingsTest, CloseTimeWriteKeepsThePlacementAndForeignLines)
{
    TempDir dir;
    // The file holds a foreign section, a comment line and an unknown key, which the write must
    // leave in place.
    writeBytes(dir / "zadariv.ini", "[TForm1]\r\nPlaceShowCmd=3\r\n; mine\r\n[SG]\r\nGuideLine=20\r\nExtra=kept\r\n");
    IniFile ini(dir / "zadariv.ini");
    Settings settings = readSettings(ini, "/d/");
    settings.guideLine = 40;
    writeSettings(ini, settings);
    const std::string bytes = readBytes(dir / "zadariv.ini");
    // The prefix test shows that GuideLine is updated where it stands and missing SG keys are
    // added after the existing lines of that section. It also shows that nothing, including the
    // Font section, is written before [TForm1].
    EXPECT_EQ(bytes.rfind("[TForm1]\r\nPlaceShowCmd=3\r\n; mine\r\n[SG]\r\nGuideLine=40\r\nExtra=kept\r\nHaikeiColor=", 0), 0u)
        << bytes;
}

TEST(SettingsTest, MemoPathSwitchWritesOneKeyAtOnce)
{
    TempDir dir;
    IniFile ini(dir / "zadariv.ini");
    writeMemoPath(ini, "/home/user/箱");
    // Only the SG memopath key is written, and the missing file is created with it. The trailing
    // slash is added here as on reading.
    EXPECT_EQ(readBytes(dir / "zadariv.ini"), "[SG]\r\nmemopath=/home/user/箱/\r\n") << "path bytes, not code page 932";
    EXPECT_EQ(readMemoPath(IniFile(dir / "zadariv.ini"), "/x/"), "/home/user/箱/");
}

TEST(SettingsTest, PlacementReadsOverCurrentValuesAndWritesInOrder)
{
    TempDir dir;
    WindowPlacement current;
    current.showCmd = 1;
    current.gridPanelHeight = 250;
    current.normalLeft = 10;
    current.normalTop = 20;
    current.normalRight = 810;
    current.normalBottom = 620;

    const WindowPlacement none = readPlacement(IniFile(dir / "missing.ini"), current);
    // A missing file still gives 100 for MTRXHeight, while the normal rectangle keeps the current
    // values.
    EXPECT_EQ(none.gridPanelHeight, 100) << "MTRXHeight defaults to 100, not the current height";
    EXPECT_EQ(none.normalRight, 810);

    writeBytes(dir / "max.ini", "[TForm1]\r\nPlaceShowCmd=3\r\nMTRXHeight=180\r\nPlaceMaxPos.X=-4\r\n"
                                "PlaceNormalPos.Left=99\r\nPlaceNormalPos.Right=bad\r\n");
    const WindowPlacement maximised = readPlacement(IniFile(dir / "max.ini"), current);
    EXPECT_TRUE(maximised.maximised());
    EXPECT_EQ(maximised.maxX, -4);
    // An absent key gives -1, not the current value.
    EXPECT_EQ(maximised.maxY, -1);
    EXPECT_EQ(maximised.gridPanelHeight, 180);
    EXPECT_EQ(maximised.normalLeft, 10) << "a maximised window keeps its current normal rectangle";

    // The section and key names are in lower case here and are still found.
    writeBytes(dir / "normal.ini", "[tform1]\r\nplaceshowcmd=1\r\nPlaceNormalPos.Left=99\r\nPlaceNormalPos.Right=bad\r\n");
    const WindowPlacement normal = readPlacement(IniFile(dir / "normal.ini"), current);
    EXPECT_EQ(normal.normalLeft, 99);
    // "bad" is not a number, so Right keeps the current 810 while Left takes 99.
    EXPECT_EQ(normal.normalRight, 810);

    IniFile out(dir / "out.ini");
    WindowPlacement placement;
    placement.flags = 2;
    placement.showCmd = 3;
    placement.gridPanelHeight = 123;
    placement.normalLeft = 1;
    placement.normalTop = 2;
    placement.normalRight = 3;
    placement.normalBottom = 4;
    // Fields left unset come out as -1 for the min and max positions, written in the fixed order
    // that the expected bytes spell out.
    writePlacement(out, placement);
    EXPECT_EQ(readBytes(dir / "out.ini"), "[TForm1]\r\n"
                                          "PlaceFlags=2\r\n"
                                          "PlaceShowCmd=3\r\n"
                                          "PlaceMinPos.X=-1\r\n"
                                          "PlaceMinPos.Y=-1\r\n"
                                          "PlaceMaxPos.X=-1\r\n"
                                          "PlaceMaxPos.Y=-1\r\n"
                                          "MTRXHeight=123\r\n"
                                          "PlaceNormalPos.Left=1\r\n"
                                          "PlaceNormalPos.Top=2\r\n"
                                          "PlaceNormalPos.Right=3\r\n"
                                          "PlaceNormalPos.Bottom=4\r\n");
}

TEST(SettingsTest, PlacementWriteToAReadOnlyFileShowsTheMessage)
{
    TempDir dir;
    writeBytes(dir / "zadariv.ini", "[SG]\r\nGuideLine=38\r\n");
    // Dropping the write permission makes the ini file read-only.
    std::filesystem::permissions(dir / "zadariv.ini", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    IniFile ini(dir / "zadariv.ini");
    try {
        writePlacement(ini, WindowPlacement{});
        FAIL() << "read-only zadariv.ini was written";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), (dir / "zadariv.ini").string() + " に書き込めません");
    }
    // After the failed write, the file still holds exactly its old bytes.
    EXPECT_EQ(readBytes(dir / "zadariv.ini"), "[SG]\r\nGuideLine=38\r\n");
}

TEST(SettingsTest, UserColoursDefaultToTheWindowColourAndAreNeverCreated)
{
    TempDir dir;
    const UserColours none = readUserColours(IniFile(dir / "color.ini"));
    for (Colour colour : none)
        EXPECT_EQ(colour, 0x80000005u);
    EXPECT_FALSE(std::filesystem::exists(dir / "color.ini"));

    // The keys count from 1, so HaikeiColor1 fills index 0 and HaikeiColor12 fills index 11.
    // "blue" is not a number and leaves index 4 at the default.
    writeBytes(dir / "Color.INI", "[sg]\r\nHaikeiColor1=255\r\nHaikeiColor12=$FF0000\r\nHaikeiColor5=blue\r\nHaikeiColor13=1\r\n");
    const UserColours colours = readUserColours(IniFile(dir / "color.ini"));
    EXPECT_EQ(colours[0], 0x0000FFu);
    EXPECT_EQ(colours[11], 0xFF0000u);
    EXPECT_EQ(colours[4], 0x80000005u);
    // HaikeiColor2 is absent, so index 1 keeps the default.
    EXPECT_EQ(colours[1], 0x80000005u);
}

TEST(SettingsTest, WordListReplacesKeywordsWhenItExists)
{
    TempDir dir;
    Settings settings;
    settings.keywords = "TOVELA";
    EXPECT_FALSE(readWordList(dir / "tbstrong.txt").has_value());
    // With no word list, editorKeywords falls back to the keywords setting.
    EXPECT_EQ(editorKeywords(settings, readWordList(dir / "tbstrong.txt")), std::vector<std::string>{"TOVELA"});

    writeBytes(dir / "TBSTRONG.TXT", "alpha\r\n\x95\x5C\r\n\r\nlast");
    const auto words = readWordList(dir / "tbstrong.txt");
    ASSERT_TRUE(words.has_value());
    // Lines are split on CRLF. An empty line stays as an empty word, and a last line without a
    // line end is still kept.
    EXPECT_EQ(*words, (std::vector<std::string>{"alpha", "\x95\x5C", "", "last"}));
    EXPECT_EQ(editorKeywords(settings, words), *words);

    writeWordList(dir / "tbstrong.txt", {"one", "two"});
    // The write reaches the existing upper-case file instead of creating a second lower-case one,
    // and it ends every word with CRLF.
    EXPECT_EQ(readBytes(dir / "TBSTRONG.TXT"), "one\r\ntwo\r\n");
    EXPECT_EQ(*readWordList(dir / "tbstrong.txt"), (std::vector<std::string>{"one", "two"}));

    writeBytes(dir / "plain", "");
    try {
        // The parent path is a regular file, so the folder cannot exist and the write fails with
        // FileError.
        writeWordList(dir / "plain" / "tbstrong.txt", {"x"});
        FAIL() << "word list written below a regular file";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), (dir / "plain" / "tbstrong.txt").string() + " に書き込めません");
    }
}

} // namespace
} // namespace zadariv
