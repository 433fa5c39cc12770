/*
 * Tests IniFile, which reads and writes settings in INI files of code page 932 text, and
 * IniDocument, the parsed form below it. Reads match section and key names without regard to ASCII
 * case, take the first section and the first key of a name, trim blanks, and fall back to a
 * default. Writes change only the lines they touch and keep the file's line ends, permissions and
 * symbolic link. A refused write throws FileError and leaves the old file. A Batch holds writes in
 * memory until commit, and parse and serialize round-trip any bytes exactly.
 */
#include "store/ini_file.h"

#include "store/file_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
using namespace std::string_literals;

// Lists a folder's names, so tests can check that no temporary file is left beside the settings
// file.
std::vector<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Lines before any section, comments, lines without '=' and binary junk are skipped. Blanks and
// tabs around names and values are trimmed.
TEST(IniFileTest, ReadsValuesByCaseInsensitiveNamesTrimmedWithDefaults)
{
    TempDir dir;
    writeBytes(dir / "a.ini",
               "garbage before any section\r\n"
               "[Font]\r\n"
               "; a comment\r\n"
               "Name=  \x82\x6c\x82\x72 \x96\xbe\x92\xa9 \t\r\n"  // ＭＳ 明朝 with blanks around it
               "  Size = 14\r\n"
               "no equals sign here\r\n"
               "\x01\x02\xff\x00 binary\r\n"
               "Size=99\r\n"
               "Empty=\r\n"
               "[ sg ]\r\n"
               "keywords=  TOVELA  \r\n"
               "[FONT]\r\n"
               "Style=3\r\n"s);
    const IniFile ini(dir / "a.ini");
    EXPECT_TRUE(ini.exists());

    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"Font", "Name", "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"},
        {"font", "NAME", "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"},
        {"Font", "Size", "14"},             // the first of two keys wins
        {"Font", "Empty", ""},              // present but empty: not the default
        {"SG", "Keywords", "TOVELA"},
        {"Font", "Style", "fallback"},      // only in a second [FONT] section: the first one wins
        {"Font", "no equals sign here", "fallback"},
        {"Font", "Missing", "fallback"},
        {"Missing", "Name", "fallback"},
        {"", "garbage before any section", "fallback"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "fallback"), c.expected) << c.section << "/" << c.key;

    // A missing file reads as empty, so every key gives its default.
    const IniFile missing(dir / "none.ini");
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.readInteger("Font", "Size", 12), 12);
}

// A value is an integer only if the whole trimmed text is one: decimal with an optional sign, or
// hex after 0x, 0X or $. Hex is read as 32 bits, so $80000008 equals -2147483640, and anything
// that does not fit in 32 bits gives the default.
TEST(IniFileTest, IntegersAcceptDecimalAndThreeHexFormsAndNothingElse)
{
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    constexpr std::int32_t fallback = -7;
    const Case cases[] = {
        {"12", 12},
        {"+12", 12},
        {"007", 7},
        {"0x0000FF", 0xFF},
        {"0X0000ff", 0xFF},
        {"$0000FF", 0xFF},
        {"-2147483640", static_cast<std::int32_t>(0x80000008u)},
        {"$80000008", static_cast<std::int32_t>(0x80000008u)},
        {"0xFFFFFFFF", -1},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"red", fallback},
        {"", fallback},
        {"12abc", fallback},
        {"1 2", fallback},
        {"1.5", fallback},
        {"0x", fallback},
        {"$", fallback},
        {"--5", fallback},
        {"0x-5", fallback},
        {"$+5", fallback},
        {"2147483648", fallback},
        {"-2147483649", fallback},
        {"0x100000000", fallback},
        {"99999999999999999999999", fallback},
    };
    TempDir dir;
    // Each case becomes key kN with blanks around its text, so trimming is tried with every form.
    std::string file = "[N]\r\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "k" + std::to_string(i) + "= " + cases[i].text + " \r\n";
    writeBytes(dir / "n.ini", file);
    const IniFile ini(dir / "n.ini");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.readInteger("N", "k" + std::to_string(i), fallback), cases[i].expected) << cases[i].text;
}

TEST(IniFileTest, BooleansAndColoursRoundTrip)
{
    TempDir dir;
    // This file uses LF line ends. readBool takes any nonzero integer as true and gives the
    // default for a word that is not a number.
    writeBytes(dir / "b.ini", "[B]\nOne=1\nZero=0\nFive=5\nMinus=-1\nYes=yes\nRed=0x0000FF\nRedToo=$0000FF\nWord=red\n");
    IniFile ini(dir / "b.ini");
    EXPECT_TRUE(ini.readBool("B", "One", false));
    EXPECT_FALSE(ini.readBool("B", "Zero", true));
    EXPECT_TRUE(ini.readBool("B", "Five", false));
    EXPECT_TRUE(ini.readBool("B", "Minus", false));
    EXPECT_TRUE(ini.readBool("B", "Yes", true));
    EXPECT_FALSE(ini.readBool("B", "Yes", false));
    EXPECT_EQ(ini.readColour("B", "Red", colours::windowText), colours::red);
    EXPECT_EQ(ini.readColour("B", "RedToo", colours::windowText), colours::red);
    EXPECT_EQ(ini.readColour("B", "Word", colours::windowText), colours::windowText);

    // Colours and booleans are written as decimal integers: windowText goes out as -2147483640 and
    // white as 16777215, and a fresh read gives the same colours back.
    ini.writeColour("C", "Text", colours::windowText);
    ini.writeColour("C", "Back", colours::white);
    ini.writeBool("C", "On", true);
    ini.writeBool("C", "Off", false);
    const std::string bytes = readBytes(dir / "b.ini");
    EXPECT_NE(bytes.find("\nText=-2147483640\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\nBack=16777215\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\nOn=1\nOff=0\n"), std::string::npos) << bytes;

    const IniFile again(dir / "b.ini");
    EXPECT_EQ(again.readColour("C", "Text", 0), colours::windowText);
    EXPECT_EQ(again.readColour("C", "Back", 0), colours::white);
}

// Values are cut to 2047 bytes. A double-byte character that would lose its trail byte is dropped
// whole, so the straddling value keeps 2046 bytes, and the next key still reads normally.
TEST(IniFileTest, LongValuesAreCutAt2047BytesNeverInsideACharacter)
{
    TempDir dir;
    const std::string plain(3000, 'a');
    // 2046 single bytes then 表 (0x95 0x5C): its lead byte would be byte 2047.
    const std::string straddling = std::string(2046, 'b') + "\x95\x5C" + "tail";
    writeBytes(dir / "l.ini", "[L]\r\nPlain=" + plain + "\r\nStraddling=" + straddling + "\r\nAfter=ok\r\n");
    const IniFile ini(dir / "l.ini");
    EXPECT_EQ(ini.readString("L", "Plain", ""), std::string(2047, 'a'));
    EXPECT_EQ(ini.readString("L", "Straddling", ""), std::string(2046, 'b'));
    EXPECT_EQ(ini.readString("L", "After", ""), "ok");
}

// Only the lines a write touches change. Junk and blank lines stay, a changed key keeps its indent
// but loses the blanks around '=', an erased section goes along with its comment, and a new key
// goes in before the section's closing blank line.
TEST(IniFileTest, WritingKeepsEveryOtherLineByteForByte)
{
    TempDir dir;
    const std::string original = "; settings\r\n"
                                 "[Font]\r\n"
                                 "Name=x\r\n"
                                 "junk line \x01\xff\r\n"
                                 "  size = 10\r\n"
                                 "\r\n"
                                 "[Other]\r\n"
                                 "Keep=this\r\n"
                                 "[Gone]\r\n"
                                 "A=1\r\n"
                                 "; its comment\r\n"
                                 "[Last]\r\n"
                                 "Z=26";  // no line end on the last line
    writeBytes(dir / "w.ini", original);
    IniFile ini(dir / "w.ini");

    ini.writeInteger("FONT", "Size", 12);       // in place, the key keeps its spelling
    ini.writeString("Font", "MName", "y");      // added after the section's last line
    ini.eraseSection("gone");
    ini.writeString("Last", "Y", "25");         // the unterminated line gets its end
    ini.writeString("New", "Key", "v");         // a new section at the end
    EXPECT_EQ(readBytes(dir / "w.ini"), "; settings\r\n"
                                        "[Font]\r\n"
                                        "Name=x\r\n"
                                        "junk line \x01\xff\r\n"
                                        "  size=12\r\n"
                                        "MName=y\r\n"
                                        "\r\n"
                                        "[Other]\r\n"
                                        "Keep=this\r\n"
                                        "[Last]\r\n"
                                        "Z=26\r\n"
                                        "Y=25\r\n"
                                        "[New]\r\n"
                                        "Key=v\r\n");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"w.ini"}) << "no temporary file left";
}

// A file made from nothing gets CR LF line ends, while a file that already uses LF keeps LF for
// added lines.
TEST(IniFileTest, NewFileUsesCrLfAndAnLfFileKeepsLf)
{
    TempDir dir;
    IniFile fresh(dir / "new.ini");
    EXPECT_FALSE(fresh.exists());
    fresh.writeString("SG", "memopath", "/data/memo/");
    fresh.writeInteger("SG", "GuideLine", 38);
    EXPECT_EQ(readBytes(dir / "new.ini"), "[SG]\r\nmemopath=/data/memo/\r\nGuideLine=38\r\n");
    EXPECT_TRUE(fresh.exists());

    writeBytes(dir / "lf.ini", "[A]\nx=1\n");
    IniFile lf(dir / "lf.ini");
    lf.writeString("A", "y", "2");
    EXPECT_EQ(readBytes(dir / "lf.ini"), "[A]\nx=1\ny=2\n");
}

// A value is cut at its first line break, so the text after it never becomes a section or a key.
TEST(IniFileTest, ALineBreakInAValueCannotInjectKeys)
{
    TempDir dir;
    IniFile ini(dir / "i.ini");
    ini.writeString("SG", "Keywords", "TOVELA\r\n[Font]\r\nName=evil");
    EXPECT_EQ(readBytes(dir / "i.ini"), "[SG]\r\nKeywords=TOVELA\r\n");
}

// Only single bytes are case-folded, so a trail byte that looks like a letter must match exactly.
TEST(IniFileTest, DoubleByteNamesAreNotCaseFoldedInsideCharacters)
{
    // ア is 0x83 0x41 and ャ is 0x83 0x61: their trail bytes look like 'A' and 'a'.
    TempDir dir;
    writeBytes(dir / "j.ini", "[S]\r\n\x83\x41=kana-a\r\n");
    const IniFile ini(dir / "j.ini");
    EXPECT_EQ(ini.readString("s", "\x83\x41", ""), "kana-a");
    EXPECT_EQ(ini.readString("S", "\x83\x61", "none"), "none");
}

// A file found under another letter case is read and written under its own name, with no second
// file made beside it.
TEST(IniFileTest, FileNameMatchesWithoutRegardToCase)
{
    TempDir dir;
    writeBytes(dir / "zadariv.INI", "[SG]\r\nGuideLine=40\r\n");
    IniFile ini(dir / "zadariv.ini");
    EXPECT_EQ(ini.path(), dir / "zadariv.INI");
    EXPECT_EQ(ini.readInteger("sg", "guideline", 38), 40);
    ini.writeInteger("SG", "GuideLine", 41);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"zadariv.INI"});
    EXPECT_EQ(readBytes(dir / "zadariv.INI"), "[SG]\r\nGuideLine=41\r\n");
}

// A refused write throws FileError carrying the path and the user message, and leaves the file on
// disk and no temporary file. Afterwards, reads give the file's values, not the rejected one.
TEST(IniFileTest, RefusedWriteThrowsTheUserMessageAndKeepsTheOldFile)
{
    TempDir dir;
    // A path below a regular file fails for root as well.
    writeBytes(dir / "plain", "not a folder");
    IniFile below(dir / "plain" / "zadariv.ini");
    try {
        below.writeInteger("SG", "GuideLine", 1);
        FAIL() << "write below a regular file succeeded";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), (dir / "plain" / "zadariv.ini").string() + " に書き込めません");
        EXPECT_EQ(error.file(), dir / "plain" / "zadariv.ini");
    }

    // A file without write permission is protected, also when the tests run as root.
    writeBytes(dir / "ro.ini", "[SG]\r\nGuideLine=38\r\n");
    ::chmod((dir / "ro.ini").c_str(), 0444);
    IniFile readOnly(dir / "ro.ini");
    try {
        readOnly.writeInteger("SG", "GuideLine", 1);
        FAIL() << "write to a read-only file succeeded";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), (dir / "ro.ini").string() + " に書き込めません");
    }
    EXPECT_EQ(readBytes(dir / "ro.ini"), "[SG]\r\nGuideLine=38\r\n");
    EXPECT_EQ(readOnly.readInteger("SG", "GuideLine", 0), 38) << "memory follows the file after a failure";
    EXPECT_EQ(folderEntries(dir.path()).size(), 2u) << "no temporary file left";
}

// Each file that cannot be read gives defaults on read and throws on write, and its contents stay
// unchanged. The permission case is tried only when not running as root.
TEST(IniFileTest, WhatCannotBeReadGivesDefaultsAndIsNeverWrittenOver)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.ini");
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
    std::vector<std::filesystem::path> files{dir / "folder.ini", dir / "fifo.ini"};
    if (::geteuid() != 0) {
        // Permission bits stop only other users than root.
        writeBytes(dir / "secret.ini", "[SG]\r\nGuideLine=40\r\n");
        ::chmod((dir / "secret.ini").c_str(), 0200);
        files.push_back(dir / "secret.ini");
    }
    for (const auto& file : files) {
        IniFile ini(file);  // a FIFO must not block here
        EXPECT_EQ(ini.readInteger("SG", "GuideLine", 38), 38) << file;
        try {
            ini.writeInteger("SG", "GuideLine", 1);
            ADD_FAILURE() << "wrote over " << file;
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), file.string() + " に書き込めません");
        }
    }
    if (::geteuid() != 0) {
        ::chmod((dir / "secret.ini").c_str(), 0600);
        EXPECT_EQ(readBytes(dir / "secret.ini"), "[SG]\r\nGuideLine=40\r\n");
    }
}

// Writing through a symbolic link changes the file it points at, the link stays a link, and the
// mode 0640 is kept.
TEST(IniFileTest, WritingKeepsPermissionsAndWritesThroughALink)
{
    TempDir dir;
    writeBytes(dir / "real.ini", "[A]\r\nx=1\r\n");
    ::chmod((dir / "real.ini").c_str(), 0640);
    std::filesystem::create_symlink("real.ini", dir / "link.ini");
    IniFile ini(dir / "link.ini");
    ini.writeString("A", "x", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(readBytes(dir / "real.ini"), "[A]\r\nx=2\r\n");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "real.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Two objects on one file: the second object's write does not lose the key the first one wrote.
TEST(IniFileTest, SingleWritesDoNotLoseAnotherWritersKeys)
{
    TempDir dir;
    IniFile first(dir / "c.ini");
    IniFile second(dir / "c.ini");
    first.writeString("A", "one", "1");
    second.writeString("A", "two", "2");
    EXPECT_EQ(readBytes(dir / "c.ini"), "[A]\r\none=1\r\ntwo=2\r\n");
}

// Inside a Batch, writes and section erasures change only memory until commit, and reads see them
// at once.
TEST(IniFileTest, BatchStoresManyKeysOnceOnCommit)
{
    TempDir dir;
    writeBytes(dir / "control.ini", "[LABEL]\r\nColName1=old\r\n[History]\r\nH1=A001\r\n");
    IniFile ini(dir / "control.ini");
    {
        IniFile::Batch batch(ini);
        ini.eraseSection("History");
        for (int i = 1; i <= 1000; ++i)
            ini.writeInteger("SETRow", "RowHeight" + std::to_string(i), i);
        ini.writeString("LABEL", "ColName1", "new");
        EXPECT_EQ(readBytes(dir / "control.ini"), "[LABEL]\r\nColName1=old\r\n[History]\r\nH1=A001\r\n")
            << "nothing on disk before the commit";
        EXPECT_EQ(ini.readInteger("SETRow", "RowHeight1000", 0), 1000) << "reads see the batch";
        batch.commit();
    }
    const IniFile again(dir / "control.ini");
    EXPECT_EQ(again.readString("LABEL", "ColName1", ""), "new");
    EXPECT_EQ(again.readInteger("SETRow", "RowHeight1", 0), 1);
    EXPECT_EQ(again.readInteger("SETRow", "RowHeight1000", 0), 1000);
    EXPECT_FALSE(again.hasSection("History"));
    EXPECT_EQ(again.keys("SETRow").size(), 1000u);

    {
        // A Batch destroyed without commit drops its writes from memory as well as from disk, and
        // ends batch mode.
        IniFile::Batch abandoned(ini);
        ini.writeString("LABEL", "ColName1", "lost");
    }
    EXPECT_FALSE(ini.inBatch());
    EXPECT_EQ(ini.readString("LABEL", "ColName1", ""), "new");
    EXPECT_EQ(IniFile(dir / "control.ini").readString("LABEL", "ColName1", ""), "new");
}

// Look-ups go through an index of the lines; every change that moves lines must leave
// the answers the file's text gives.
TEST(IniFileTest, LookupsFollowTheFirstSectionAndKeyThroughEveryChange)
{
    // With two sections named A and a and two keys named k and K, only the first of each is read.
    IniDocument document = IniDocument::parse("[A]\r\nk=1\r\nK=2\r\n[b]\r\nx=3\r\n[a]\r\nk=4\r\nz=5\r\n");
    EXPECT_EQ(document.value("a", "K"), "1");
    EXPECT_EQ(document.value("A", "z"), std::nullopt); // only the first [a] is read
    EXPECT_EQ(document.value("B", "X"), "3");

    document.setValue("a", "new", "6"); // inserted into [A]: every line below moves
    EXPECT_EQ(document.value("b", "x"), "3");
    EXPECT_EQ(document.value("a", "new"), "6");
    document.setValue("a", "k", "7");
    EXPECT_EQ(document.value("a", "k"), "7");

    EXPECT_TRUE(document.eraseSection("A")); // both sections of that name
    EXPECT_FALSE(document.hasSection("a"));
    EXPECT_EQ(document.value("a", "k"), std::nullopt);
    EXPECT_EQ(document.value("b", "x"), "3");
    // A missing section is added at the end of the text, as serialize shows.
    document.setValue("c", "y", "8");
    EXPECT_EQ(document.value("C", "Y"), "8");
    EXPECT_EQ(document.serialize(), "[b]\r\nx=3\r\n[c]\r\ny=8\r\n");
}

// Text without sections, lines without line ends, lone CR, NUL bytes, and empty or broken brackets
// all survive parse and serialize byte for byte.
TEST(IniFileTest, ParseAndSerializeAreExactForAnyBytes)
{
    const std::string inputs[] = {
        "",
        "\r\n\r\n",
        "[a\r\nno close bracket\rlone cr\nlf only",
        std::string("nul\0inside=1\r\n[x]\0\r\n", 21),
        "=\r\n[]\r\n=value\r\n]\r\n[[[\r\n",
    };
    for (const std::string& input : inputs)
        EXPECT_EQ(IniDocument::parse(input).serialize(), input);

    // An empty section name and an empty key name are ordinary names that can be looked up.
    IniDocument document = IniDocument::parse("[]\r\n=value\r\n");
    EXPECT_EQ(document.value("", ""), "value");
}

} // namespace
} // namespace zadariv
