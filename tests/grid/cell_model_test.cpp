/*
 * Tests CellModel, the per-cell store behind the grid, together with the sizing and header helpers
 * that work on it. A model holds grid-wide defaults plus optional per-cell records. Reading a cell
 * without a record reports the current defaults, while the first write creates a record that
 * copies the defaults of that moment. Every access is range-checked and throws GridRangeError with
 * a fixed message. Lookups go through a one-entry cache, so the tests mix repeated, neighbouring
 * and post-clear reads to catch stale hits.
 */
#include "grid/cell_look.h"
#include "grid/cell_model.h"
#include "grid/grid_sizing.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

constexpr const char* rangeMessage = "ｾﾙ位置がｸﾞﾘｯﾄﾞの範囲を超えました。";

// Fails when the call returns normally and checks the message when it throws. An exception of any
// other type escapes and fails the test as well.
void expectRangeError(const std::function<void()>& call)
{
    try {
        call();
        ADD_FAILURE() << "no range error";
    } catch (const GridRangeError& error) {
        EXPECT_STREQ(error.what(), rangeMessage);
    }
}

TEST(CellModel, EveryAttributeAccessOutsideTheGridRaisesTheRangeError)
{
    // Valid columns are 0 to 26 and valid rows 0 to 999. One past either end, or a negative index,
    // must throw, for the width and height setters too.
    CellModel model(27, 1000);
    expectRangeError([&] { model.textColour(27, 0); });
    expectRangeError([&] { model.textColour(28, 0); });
    expectRangeError([&] { model.background(0, 1000); });
    expectRangeError([&] { model.setBackground(-1, 3, 0xFF); });
    expectRangeError([&] { model.setTextColour(3, -1, 0xFF); });
    expectRangeError([&] { model.setWeight(27, 5, 2); });
    expectRangeError([&] { model.text(27, 5); });
    expectRangeError([&] { model.setColumnWidth(27, 10); });
    expectRangeError([&] { model.setRowHeight(1000, 10); });
    // The last cell is inside.
    EXPECT_NO_THROW(model.setBackground(26, 999, 0xFF));
    EXPECT_EQ(model.background(26, 999), 0xFFu);
}

TEST(CellModel, CellsWithoutRecordReportTheGridDefaultsAndCreateNone)
{
    // Reading a cell never creates a record, so findRecord is still null after three reads.
    CellModel model(27, 10);
    model.setGridColour(0xFFFFFF);
    model.setFontColour(0x123456);
    EXPECT_EQ(model.background(3, 3), 0xFFFFFFu);
    EXPECT_EQ(model.textColour(3, 3), 0x123456u);
    EXPECT_EQ(model.weight(3, 3), 1);
    EXPECT_EQ(model.findRecord(3, 3), nullptr);
}

TEST(CellModel, ANewRecordStartsFromTheDefaultsOfItsTime)
{
    CellModel model(27, 10);
    model.setGridColour(0xFFFFFF);
    model.setFixedColour(0xC0C0C0);
    model.setFontColour(0x000080);
    model.setAlignment(CellAlignment::Centre);

    model.setWeight(2, 2, 2);
    model.setWeight(2, 0, 2); // a header cell starts on the fixed colour
    model.setFontColour(0x00FF00); // later defaults do not reach existing records

    // The record copied the font colour 0x000080 and the Centre alignment when it was created. The
    // later font colour shows only at the record-less cell (4, 4).
    const CellRecord* box = model.findRecord(2, 2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->column, 2);
    EXPECT_EQ(box->row, 2);
    EXPECT_EQ(box->alignment, CellAlignment::Centre);
    EXPECT_EQ(box->textColour, 0x000080u);
    EXPECT_EQ(box->background, 0xFFFFFFu);
    EXPECT_EQ(box->weight, 2);
    EXPECT_FALSE(box->frame);
    EXPECT_EQ(box->frameBrushStyle, FrameBrushStyle::Clear);
    EXPECT_EQ(box->frameColour, 0xFFFFFFu);
    EXPECT_EQ(box->fontIndex, -1);
    EXPECT_EQ(model.background(2, 0), 0xC0C0C0u);
    EXPECT_EQ(model.textColour(4, 4), 0x00FF00u);
}

// The one-entry cache must never hand out the record of another cell, also after the
// list it points into has grown and after records were cleared.
TEST(CellModel, LookupsStayRightAcrossCacheHitsGrowthAndClearing)
{
    CellModel model(27, 1000);
    // Grows column 5's record list to 999 entries before any read.
    for (int row = 1; row < 1000; ++row)
        model.setBackground(5, row, static_cast<std::uint32_t>(row));
    model.setBackground(6, 7, 0xABCDEF);
    // Reads run backwards and twice each, so the first read of a row misses the cache and the
    // second hits it.
    for (int row = 999; row >= 1; --row) {
        ASSERT_EQ(model.background(5, row), static_cast<std::uint32_t>(row));
        ASSERT_EQ(model.background(5, row), static_cast<std::uint32_t>(row)); // cache hit
    }
    // The same row in neighbouring columns right after one another.
    EXPECT_EQ(model.background(5, 7), 7u);
    EXPECT_EQ(model.background(6, 7), 0xABCDEFu);
    // Column 7 has no record, so this read must fall back to the grid colour rather than reuse the
    // record just cached for row 7 of column 6.
    EXPECT_EQ(model.background(7, 7), model.gridColour());
    EXPECT_EQ(model.background(5, 7), 7u);

    // After clearing, no record survives, including the one the cache last held.
    model.clearRecords();
    EXPECT_EQ(model.findRecord(5, 999), nullptr);
    EXPECT_EQ(model.background(6, 7), model.gridColour());
    // setWeight creates a fresh record with the grid colour as background, not the 0xABCDEF of the
    // cleared one.
    model.setWeight(6, 7, 2);
    EXPECT_EQ(model.weight(6, 7), 2);
    EXPECT_EQ(model.background(6, 7), model.gridColour());
}

TEST(CellModel, ColumnsAddedLaterGetTheirOwnRecordLists)
{
    CellModel model(3, 5);
    model.setBackground(2, 1, 0x11);
    // Columns added later start with record lists of their own, while column 2 keeps its existing
    // record.
    model.setColumnCount(27);
    model.setBackground(26, 1, 0x22);
    EXPECT_EQ(model.background(2, 1), 0x11u);
    EXPECT_EQ(model.background(26, 1), 0x22u);
}

TEST(CellModel, ADefaultSizeReturnsEveryColumnAndRowToIt)
{
    CellModel model(27, 100);
    model.setColumnWidth(0, 48);
    model.setColumnWidth(3, 200);
    model.setRowHeight(9, 60);
    // Setting a default resets every existing width and height, the header column's included.
    model.setDefaultColumnWidth(90);
    model.setDefaultRowHeight(19);
    EXPECT_EQ(model.columnWidth(0), 90);
    EXPECT_EQ(model.columnWidth(3), 90);
    EXPECT_EQ(model.rowHeight(9), 19);
    model.setRowCount(200); // new rows take the default
    EXPECT_EQ(model.rowHeight(199), 19);
}

TEST(CellModel, RowCountKeepsTextsOfRemainingRows)
{
    CellModel model(27, 1000);
    model.setText(1, 10, "abc");
    model.setText(1, 900, "far");
    // Shrinking to 70 rows drops row 900's text, so after growing back it reads empty while row 10
    // keeps "abc".
    model.setRowCount(70);
    EXPECT_EQ(model.text(1, 10), "abc");
    model.setRowCount(1000);
    EXPECT_EQ(model.text(1, 900), "");
}

TEST(GridSizing, OpeningSelectionAndFontChange)
{
    CellModel model(5, 5);
    // setUpBoxGrid resizes a 5 by 5 model to 27 columns by 1000 rows.
    setUpBoxGrid(model);
    EXPECT_EQ(model.columnCount(), 27);
    EXPECT_EQ(model.rowCount(), 1000);
    model.setColumnWidth(4, 300);
    // With font size 16 and width 608, the header column gets 48 and each box column gets (608 -
    // 48) / 6 = 93. This replaces the 300 set on column 4, and rows get the font size, 16.
    sizeForOpening(model, 16, 608);
    EXPECT_EQ(model.columnWidth(0), 48);
    EXPECT_EQ(model.columnWidth(1), (608 - 48) / 6);
    EXPECT_EQ(model.columnWidth(4), 93);
    EXPECT_EQ(model.rowHeight(5), 16);

    // A grid narrower than its header column: the division truncates toward zero and a
    // width never goes below zero.
    sizeForOpening(model, 16, 20);
    // (20 - 48) / 6 truncates to -4, which is then held at 0.
    EXPECT_EQ(model.columnWidth(1), 0);
    EXPECT_EQ(model.columnWidth(0), 48);

    model.setRowHeight(7, 80);
    // Selection sizing sets every row and the default to the font size plus 3: 16 + 3 = 19,
    // replacing the 80 set on row 7.
    sizeForSelection(model, 16);
    EXPECT_EQ(model.rowHeight(7), 19);
    EXPECT_EQ(model.defaultRowHeight(), 19);

    model.setColumnWidth(2, 150);
    // At size 20, rows become 20 + 3 = 23 and the header column 60, three times the size as 48 was
    // at 16. A box width set by hand stays.
    sizeForFontChange(model, 20);
    EXPECT_EQ(model.rowHeight(7), 23);
    EXPECT_EQ(model.columnWidth(0), 60);
    EXPECT_EQ(model.columnWidth(2), 150); // box columns keep their width
}

TEST(GridSizing, RowCountFromTheHighestBox)
{
    const struct {
        int highest;
        int rows;
    } cases[] = {{0, 50}, {1, 52}, {474, 998}, {475, 1000}, {476, 1000}, {999, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(rowCountForHighestRow(c.highest), c.rows) << c.highest;
}

TEST(GridHeaders, ColumnAndRowHeaders)
{
    CellModel model(27, 1000);
    // A named header is a space, then the name, in bold. An empty name falls back to the column
    // letter in normal weight, as " Z" for column 26.
    setColumnHeader(model, 2, "\x83\x81\x83\x82"); // メモ
    setColumnHeader(model, 26, "");
    EXPECT_EQ(model.text(2, 0), " \x83\x81\x83\x82");
    EXPECT_EQ(model.weight(2, 0), 2);
    EXPECT_EQ(model.text(26, 0), " Z");
    EXPECT_EQ(model.weight(26, 0), 1);
    EXPECT_EQ(model.textColour(26, 0), colours::windowText);

    // A named column that loses its name on the next opening is no longer bold.
    setColumnHeader(model, 2, "");
    EXPECT_EQ(model.text(2, 0), " B");
    EXPECT_EQ(model.weight(2, 0), 1);

    // Row headers are a space and three digits with leading zeros. The corner cell (0, 0) stays
    // empty.
    labelRowHeaders(model);
    EXPECT_EQ(model.text(0, 7), " 007");
    EXPECT_EQ(model.text(0, 120), " 120");
    EXPECT_EQ(model.text(0, 999), " 999");
    EXPECT_EQ(model.text(0, 0), "");
    EXPECT_EQ(model.textColour(0, 999), colours::windowText);
}

} // namespace
} // namespace zadariv
