/*
 * Tests reading and writing the folder's control.ini through readControlIni and writeControlIni.
 * Reading matches the file name and section names regardless of case, trims values, drops negative
 * widths, clamps sizes to 4000 and accepts $-prefixed hexadecimal heights. It keeps currentBox
 * only when it names a box in this folder. Writing replaces its own sections and keeps unrelated
 * lines. A file it cannot write throws FileError and is left untouched. rowHeightsToStore and the
 * column header helpers decide which heights and names are worth storing.
 */
#include "store/control_ini.h"
#include "store/file_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

TEST(ControlIni, MissingFileGivesDefaults)
{
    TempDir dir;
    EXPECT_EQ(readControlIni(dir.path()), ControlIni{});
    // A missing folder also reads as defaults instead of throwing.
    EXPECT_EQ(readControlIni(dir / "no-such-folder"), ControlIni{});
}

TEST(ControlIni, ReadsAFileWrittenElsewhere)
{
    TempDir dir;
    writeBytes(dir / "CONTROL.INI",
               "[label]\r\nColName1= \x93\xFA\x8B\x4C \r\nColWidth1=120\r\nColName3=\r\nColWidth2=-5\r\n"
               "[SETRow]\r\nRowHeight2=40\r\nRowHeight999=$20\r\nRowHeight1000=50\r\nRowHeight3=junk\r\n"
               "[FILE]\r\ncurrent=b012.txt\r\n"
               "[History]\r\ntag1=2012\r\ntitle1=B012 \x83\x81\x83\x82\r\ntag10=26999\r\n");
    const ControlIni content = readControlIni(dir.path());
    EXPECT_EQ(content.columnNames[0], "\x93\xFA\x8B\x4C"); // trimmed
    EXPECT_EQ(content.columnWidths[0], 120);
    EXPECT_EQ(content.columnWidths[1], 0); // a negative width is no width
    EXPECT_EQ(content.columnNames[2], "");
    // $20 is hexadecimal and becomes 32. Row 1000 lies outside the grid and "junk" is no number,
    // so both are dropped.
    EXPECT_EQ(content.rowHeights, (std::map<int, std::int32_t>{{2, 40}, {999, 32}}));
    EXPECT_EQ(content.currentBox, "B012.txt");
    EXPECT_EQ(content.history[0], (HistoryEntry{2012, "B012 \x83\x81\x83\x82"}));
    // tag10 fills the tenth entry, and entries with no keys stay at their defaults.
    EXPECT_EQ(content.history[9].tag, 26999);
    EXPECT_EQ(content.history[1], HistoryEntry{});
}

TEST(ControlIni, HugeSizesFromTheFileAreClampedToASaneMaximum)
{
    TempDir dir;
    writeBytes(dir / "control.ini", "[LABEL]\r\nColWidth1=2147483647\r\nColWidth2=4001\r\nColWidth3=4000\r\n"
                                    "[SETRow]\r\nRowHeight1=2147483647\r\nRowHeight2=$7FFFFFFF\r\nRowHeight3=300\r\n");
    const ControlIni content = readControlIni(dir.path());
    // 4001 and the largest int both clamp to 4000, while 4000 itself is kept.
    EXPECT_EQ(content.columnWidths[0], 4000);
    EXPECT_EQ(content.columnWidths[1], 4000);
    EXPECT_EQ(content.columnWidths[2], 4000);
    // $7FFFFFFF reads as the largest int before being clamped to 4000.
    EXPECT_EQ(content.rowHeights, (std::map<int, std::int32_t>{{1, 4000}, {2, 4000}, {3, 300}}));
}

TEST(ControlIni, CurrentBoxMustBeABoxInThisFolder)
{
    TempDir dir;
    const struct {
        const char* stored;
        const char* current;
    } cases[] = {
        {"C007.txt", "C007.txt"},
        {"c007.TXT", "C007.txt"},
        {"", ""},
        {"../../etc/passwd", ""},
        {"/tmp/A001.txt", ""},
        {"sub\\A001.txt", ""},
        {"1234", ""},
        {"A000.txt", ""},
    };
    // Only a bare box name survives, normalised to an upper-case letter and lower-case .txt. Paths
    // with either kind of slash, names that are no box, and row 000 all give an empty current box.
    for (const auto& c : cases) {
        writeBytes(dir / "control.ini", std::string("[FILE]\r\ncurrent=") + c.stored + "\r\n");
        EXPECT_EQ(readControlIni(dir.path()).currentBox, c.current) << c.stored;
    }
}

TEST(ControlIni, WriteThenReadGivesTheSameAndKeepsOtherLines)
{
    TempDir dir;
    writeBytes(dir / "control.ini", "; notes of the user\r\n[Extra]\r\nkeep=1\r\n[SETRow]\r\nRowHeight7=99\r\n[FILE]\r\ncurrent=A001.txt\r\n");
    ControlIni content;
    content.columnNames[0] = " \x93\xFA\x8B\x4C";
    content.columnNames[25] = " Z";
    content.columnWidths[4] = 77;
    content.rowHeights = {{3, 30}, {998, 5}};
    content.currentBox = "Q123.txt";
    content.history[0] = {17123, "Q123 title"};
    content.history[9] = {1001, ""};
    writeControlIni(dir.path(), content);

    const std::string text = readBytes(dir / "control.ini");
    // rfind at position 0 checks that the text still starts with the user's comment and the
    // [Extra] section, unchanged.
    EXPECT_EQ(text.rfind("; notes of the user\r\n[Extra]\r\nkeep=1\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("RowHeight7"), std::string::npos); // the old section is gone
    EXPECT_EQ(text.find("[File]"), std::string::npos);      // the existing [FILE] section was reused
    // Names are written as given, leading space included, and empty names and zero widths are
    // written out as well.
    EXPECT_NE(text.find("ColName1= \x93\xFA\x8B\x4C\r\nColWidth1=0\r\nColName2=\r\n"), std::string::npos) << text;

    ControlIni expected = content;
    expected.columnNames[0] = "\x93\xFA\x8B\x4C"; // values come back trimmed
    expected.columnNames[25] = "Z";
    EXPECT_EQ(readControlIni(dir.path()), expected);
}

TEST(ControlIni, NewFileUsesTheWrittenSectionNames)
{
    TempDir dir;
    ControlIni content;
    content.currentBox = "A001.txt";
    writeControlIni(dir.path(), content);
    const std::string text = readBytes(dir / "control.ini");
    EXPECT_NE(text.find("[LABEL]"), std::string::npos);
    EXPECT_NE(text.find("[File]\r\ncurrent=A001.txt"), std::string::npos) << text;
    // Even an empty history is written as tag and title pairs.
    EXPECT_NE(text.find("[History]\r\ntag1=0\r\ntitle1=\r\n"), std::string::npos) << text;
    // With no row heights stored, no RowHeight keys are written.
    EXPECT_EQ(text.find("RowHeight"), std::string::npos);
}

TEST(ControlIni, UnwritableFileThrowsAndStaysIntact)
{
    TempDir dir;
    writeBytes(dir / "control.ini", "[FILE]\r\ncurrent=B001.txt\r\n");
    ::chmod((dir / "control.ini").c_str(), 0444);
    try {
        writeControlIni(dir.path(), ControlIni{});
        FAIL() << "wrote a protected control.ini";
    } catch (const FileError& error) {
        // The message must contain the expected Japanese phrase, and the old bytes must stay as
        // they were.
        EXPECT_NE(std::string(error.what()).find("に書き込めません"), std::string::npos) << error.what();
    }
    EXPECT_EQ(readBytes(dir / "control.ini"), "[FILE]\r\ncurrent=B001.txt\r\n");
    // A missing folder makes the write throw instead of creating the folder.
    EXPECT_THROW(writeControlIni(dir / "gone", ControlIni{}), FileError);
}

TEST(RowHeightsToStore, SevenTenthsOfTheHeaderRowHeight)
{
    // h0 = 20: rows differing by 14 or more are stored, 13 is not.
    const std::vector<std::int32_t> heights = {20, 34, 33, 6, 7, 0, 200, 23};
    // Rows are numbered from 1, so the vector's second element is row 2: 34 is 14 above 20 and is
    // kept, while 33 is 13 above and is not.
    EXPECT_EQ(rowHeightsToStore(20, heights), (std::map<int, std::int32_t>{{2, 34}, {4, 6}, {6, 0}, {7, 200}}));
    // h0 = 10: exactly 7 apart is stored, no rounding error decides.
    EXPECT_EQ(rowHeightsToStore(10, {17, 3, 16, 4}), (std::map<int, std::int32_t>{{1, 17}, {2, 3}}));
    // After a re-selection every row has the default height: nothing is stored.
    EXPECT_TRUE(rowHeightsToStore(16, std::vector<std::int32_t>(999, 19)).empty());
}

TEST(ColumnHeaders, StoredNameAndHeaderText)
{
    // An unnamed column shows a space and its letter.
    EXPECT_EQ(columnHeaderFor(1, "").text, " A");
    EXPECT_FALSE(columnHeaderFor(1, "").named);
    // A named column shows a space and its name, and the named flag tells the two cases apart.
    EXPECT_EQ(columnHeaderFor(2, "Ideas").text, " Ideas");
    EXPECT_TRUE(columnHeaderFor(2, "Ideas").named);

    EXPECT_EQ(storedColumnName(1, "A"), "");  // a cleared name
    EXPECT_EQ(storedColumnName(1, " A"), ""); // the default header does not turn into a name
    EXPECT_EQ(storedColumnName(2, " Ideas"), " Ideas");
    EXPECT_EQ(storedColumnName(2, " A"), " A"); // another column's letter is a name
    // A round trip keeps an unnamed column unnamed.
    EXPECT_FALSE(columnHeaderFor(3, storedColumnName(3, columnHeaderFor(3, "").text)).named);
}

} // namespace
} // namespace zadariv
