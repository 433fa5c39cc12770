/*
 * Checks layoutRow, which turns one display row's bytes, attributes, selection and paint settings
 * into draw runs, each with a column, bytes, colours, style and glyph. The fixture fills
 * PaintSettings with distinct colours and points it at its own keyword and character sets. It then
 * lays rows out through a helper, and two static helpers find the run covering a column so
 * expectations read per cell. The tests cover tab and end marks, keyword matching, line and stream
 * selection, space and character marks, and per-byte colour entries. They also cover partial
 * repaints that widen a column range to whole characters and tab spans.
 */
#include "editor/view/row_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace zadariv {
namespace {

// Every colour differs so an expectation tells which setting a run was drawn with.
constexpr Color kText = 0x000000;
constexpr Color kBack = 0xFFFFFF;
constexpr Color kMark = 0xBFBFBF;
constexpr Color kKeyword = 0x0000FF;
constexpr Color kSelText = 0x111111;
constexpr Color kSelBrush = 0x222222;
constexpr Color kDependence = 0xFF00FF;

class RowLayoutTest : public ::testing::Test {
protected:
    RowLayoutTest()
    {
        // The settings hold pointers to these two members, so they are read only while the fixture
        // lives.
        keywords.assign({"TOVELA"});
        dependence.assign("\x87\x40"); // ①
        settings.view = kDefaultViewOptions;
        settings.color = kBack;
        settings.fontColor = kText;
        settings.markColor = kMark;
        settings.colSelText = kSelText;
        settings.colSelBrush = kSelBrush;
        settings.colKeyWord = kKeyword;
        settings.keywordStyle = fsBold;
        settings.colDependence = kDependence;
        settings.keywords = &keywords;
        settings.dependence = &dependence;
    }

    // Wrap position 76 and the given indent go into the row attributes; the last-line flag decides
    // whether the end mark is drawn.
    RowDraw layout(std::string_view text, int indent = 0, bool last = false, RowSelection selection = {})
    {
        RowInput input;
        input.text = text;
        input.attr.fontColor = kText;
        input.attr.background = kBack;
        input.attr.indent = static_cast<std::int16_t>(indent);
        input.attr.wrapPos = 76;
        input.lastLine = last;
        input.selection = selection;
        return layoutRow(input, settings);
    }

    // What each cell shows: its byte and the run it belongs to.
    static std::map<int, const DrawRun*> cells(const RowDraw& row)
    {
        // Runs are walked in order, so a later run covering the same column would replace an
        // earlier one; a column no run covers is absent.
        std::map<int, const DrawRun*> map;
        for (const DrawRun& run : row.runs)
            for (int i = 0; i < run.cells(); ++i)
                map[run.column + i] = &run;
        return map;
    }
    static char byteAt(const RowDraw& row, int column)
    {
        for (const DrawRun& run : row.runs)
            if (column >= run.column && column < run.column + run.cells())
                return run.bytes[static_cast<std::size_t>(column - run.column)];
        return '\0';
    }

    KeywordSet keywords;
    CharacterSet dependence;
    PaintSettings settings;
};

TEST_F(RowLayoutTest, TabSpanShowsFillAndHeadOnlyWithTabMarks)
{
    // With 'a' at column 0 and 'b' at 4, the tab spans columns 1–3: dashes and then a '>' head, in
    // the mark colour.
    const RowDraw shown = layout("a\tb\r");
    EXPECT_EQ(byteAt(shown, 1), '-');
    EXPECT_EQ(byteAt(shown, 2), '-');
    EXPECT_EQ(byteAt(shown, 3), '>');
    EXPECT_EQ(cells(shown).at(1)->text, kMark);
    EXPECT_EQ(byteAt(shown, 4), 'b');

    settings.view &= ~TViewOptions{voTab};
    const RowDraw hidden = layout("a\tb\r");
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(byteAt(hidden, column), ' ') << column;
    EXPECT_EQ(byteAt(hidden, 4), 'b');
}

TEST_F(RowLayoutTest, EndMarkFollowsTheLastCharacterOfTheLastLine)
{
    const RowDraw last = layout("ab", 0, true);
    ASSERT_FALSE(last.runs.empty());
    // The end mark starts right after the text, at column 2, and on an empty last line at column
    // 0.
    EXPECT_EQ(last.runs.back().column, 2);
    EXPECT_EQ(last.runs.back().bytes, "< ");
    EXPECT_EQ(last.runs.back().text, settings.colCr);

    const RowDraw empty = layout("", 0, true);
    ASSERT_EQ(empty.runs.size(), 1u);
    EXPECT_EQ(empty.runs[0].column, 0);
    EXPECT_EQ(empty.runs[0].bytes, "< ");

    // A wrapped line that is not the last shows nothing after its text, unless fold
    // marks are on.
    const RowDraw wrapped = layout("ab", 0, false);
    EXPECT_EQ(wrapped.runs.back().bytes, "ab");
    settings.view |= voFoldMark;
    EXPECT_EQ(layout("ab", 0, false).runs.back().bytes, "\x81\xA9");
}

TEST_F(RowLayoutTest, KeywordsAreWholeRunsOfWordBytesIgnoringCase)
{
    struct Case {
        const char* text;
        bool highlighted;
    };
    const Case cases[] = {
        {"TOVELA\r", true},
        {"tovela \r", true},
        {"TOVELAS\r", false},     // the run is longer than the keyword
        {"xTOVELA\r", false},
        {"TOVELA\x82\xA0\r", true}, // ended by a double-byte character
        {"TOVELA1\r", true},      // digits are not word bytes
        {"TOVELA", true},         // ended by the end of the line
    };
    // Only whole runs of the six letters match, so each highlighted run holds the keyword bytes
    // alone, in the keyword colour and bold.
    for (const Case& c : cases) {
        const RowDraw row = layout(c.text);
        bool found = false;
        for (const DrawRun& run : row.runs)
            if (run.keyword) {
                found = true;
                EXPECT_EQ(run.bytes.size(), 6u) << c.text;
                EXPECT_EQ(run.text, kKeyword);
                EXPECT_EQ(run.style, fsBold);
            }
        EXPECT_EQ(found, c.highlighted) << c.text;
    }
    settings.view &= ~TViewOptions{voKeyWord};
    for (const DrawRun& run : layout("TOVELA\r").runs)
        EXPECT_FALSE(run.keyword);
}

TEST_F(RowLayoutTest, LineSelectionFillsTheRowStreamSelectionStopsAtTheText)
{
    // A line selection gives the row fill and every run, indent included, the selection brush.
    const RowDraw line = layout("ab\r", 2, false, RowSelection{true, 0, 0});
    EXPECT_EQ(line.fill, kSelBrush);
    for (const DrawRun& run : line.runs)
        EXPECT_EQ(run.brush, kSelBrush) << run.bytes;

    // A stream selection over the whole row leaves the indent and the row fill alone.
    const RowDraw stream = layout("ab\r", 2, false, RowSelection{false, 0, 1000});
    EXPECT_EQ(stream.fill, kBack);
    const auto map = cells(stream);
    // The indent takes columns 0–1, so 'a' is at 2 and the CR cell at 4.
    EXPECT_EQ(map.at(0)->brush, kBack);           // indent
    EXPECT_EQ(map.at(2)->brush, kSelBrush);       // a
    EXPECT_EQ(map.at(2)->text, kSelText);
    EXPECT_EQ(map.at(4)->brush, kSelBrush);       // the CR cell
    EXPECT_EQ(map.at(4)->glyph, RunGlyph::CrMarkSelected);

    // A selection that ends inside the row splits the run there.
    const RowDraw half = layout("abcd\r", 0, false, RowSelection{false, 1, 3});
    // Columns 1 and 2 take the selection brush and column 3 does not, so the row is split into
    // three runs' worth of brushes.
    const auto halfMap = cells(half);
    EXPECT_EQ(halfMap.at(0)->brush, kBack);
    EXPECT_EQ(halfMap.at(1)->brush, kSelBrush);
    EXPECT_EQ(halfMap.at(2)->brush, kSelBrush);
    EXPECT_EQ(halfMap.at(3)->brush, kBack);
}

TEST_F(RowLayoutTest, MarksAndDependenceCharacters)
{
    // Full-width space, a dependence character, half-width kana, an indent.
    const RowDraw row = layout("\x81\x40\x87\x40\xB1x\r", 2);
    // The indent is columns 0–1, the full-width space 2–3, the dependence character 4–5, the
    // half-width kana 6, 'x' 7 and the CR 8; the kana shares the dependence colour.
    const auto map = cells(row);
    EXPECT_EQ(map.at(0)->bytes, "..");
    EXPECT_EQ(map.at(0)->text, kMark);
    EXPECT_EQ(map.at(2)->bytes, "\x81\xA0");
    EXPECT_EQ(map.at(2)->text, kMark);
    EXPECT_EQ(map.at(4)->text, kDependence);
    EXPECT_EQ(map.at(6)->text, kDependence);
    EXPECT_EQ(map.at(7)->text, kText);
    EXPECT_EQ(map.at(8)->glyph, RunGlyph::CrMark);

    settings.view &= ~TViewOptions{voAnsiSpace | voDependence | voHankana | voIndent | voCr};
    const RowDraw plain = layout("\x81\x40\x87\x40\xB1x\r", 2);
    const auto plainMap = cells(plain);
    EXPECT_EQ(plainMap.at(0)->bytes.substr(0, 2), "  ");
    EXPECT_EQ(plainMap.at(2)->text, kText);
    EXPECT_EQ(plainMap.at(4)->text, kText);
    EXPECT_EQ(plainMap.at(6)->text, kText);
    EXPECT_EQ(plainMap.at(8)->glyph, RunGlyph::Text);
}

TEST_F(RowLayoutTest, ActiveColourEntriesDrawTheirRun)
{
    // Entries 1 to 3 hold the same colour and style, so those three bytes form one run, while
    // columns 0 and 4 keep the row's text colour.
    TColAttrList colours(5);
    for (int i = 1; i <= 3; ++i)
        colours[static_cast<std::size_t>(i)] = ColAttr{0x00FF00, fsUnderline, 1};
    RowInput input;
    input.text = "xabcy";
    input.attr.fontColor = kText;
    input.attr.background = kBack;
    input.colours = &colours;
    const RowDraw row = layoutRow(input, settings);
    const auto map = cells(row);
    EXPECT_EQ(map.at(0)->text, kText);
    EXPECT_EQ(map.at(1), map.at(3));
    EXPECT_EQ(map.at(1)->bytes, "abc");
    EXPECT_EQ(map.at(1)->text, 0x00FF00u);
    EXPECT_EQ(map.at(1)->style, fsUnderline);
    EXPECT_EQ(map.at(4)->text, kText);
}

TEST_F(RowLayoutTest, PartialRepaintKeepsCharactersAndTabSpansWhole)
{
    // The bytes hold two double-byte characters in columns 0–3, a tab over 4–7, 'z' at 8 and the
    // line end at 9.
    const std::string display = displayString("\x82\xA0\x82\xA2\tz\r", 0, 4, kDefaultViewOptions);
    // Starting on the trail byte of い draws い whole.
    EXPECT_EQ(drawnColumns(display, 3, 4).first, 2);
    // Ending inside い takes its trail byte along.
    EXPECT_EQ(drawnColumns(display, 0, 3).last, 4);
    // A range starting inside the tab span starts at the span (after い).
    const ColumnRange tab = drawnColumns(display, 6, 7);
    EXPECT_EQ(tab.first, 4);
    EXPECT_EQ(tab.last, 8);
    // The mark after the line end is drawn with the last character.
    EXPECT_EQ(drawnColumns(display, 8, 9).last, 10);

    RowInput input;
    input.text = "\x82\xA0\x82\xA2";
    input.attr.background = kBack;
    // Columns 3 to 4 start on い's trail byte, so the first run begins at column 2 with both of its
    // bytes.
    input.firstColumn = 3;
    input.lastColumn = 4;
    const RowDraw row = layoutRow(input, settings);
    ASSERT_FALSE(row.runs.empty());
    EXPECT_EQ(row.runs.front().column, 2);
    EXPECT_EQ(row.runs.front().bytes, "\x82\xA2");
}

} // namespace
} // namespace zadariv
