/*
 * Checks the view's pixel geometry helpers with fixed inputs. It covers cell size and margins from
 * font metrics, row-number formatting, and mapping a pixel to a cell or a screen area. It also
 * covers ruler text and width, caret sizes, the mark colour and how a keyword's extra width is
 * taken back. Every check compares a pure function's result with a worked value, so no widget or
 * font is needed.
 */
#include "editor/view/edit_geometry.h"
#include "editor/view/edit_renderer.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

TEST(EditGeometryTest, CellGridFromTheFontHeight)
{
    MetricsInput input;
    input.fontHeight = 15;
    input.rowPich = 2;
    input.charPich = 1;
    input.ruler = true;
    input.topMgn = 3;
    const Metrics metrics = computeMetrics(input);
    // 17 is the font height plus the row pitch, 15 + 2, and 20 is the top margin plus one ruler
    // row, 3 + 17.
    EXPECT_EQ(metrics.cells.rowHeight, 17);
    EXPECT_EQ(metrics.cells.cellWidth, 9);
    EXPECT_EQ(metrics.cells.textTop, 20);
    EXPECT_EQ(metrics.leftMgn, 0);
}

TEST(EditGeometryTest, RowNumbersRaiseTheLeftMargin)
{
    MetricsInput input;
    input.fontHeight = 16;
    input.leftMgn = 0;
    input.rowNumbers = true;
    const Metrics metrics = computeMetrics(input);
    // "  100:" is six cells.
    EXPECT_EQ(metrics.leftMgn, 6 * metrics.cells.cellWidth);
    EXPECT_EQ(metrics.cells.textLeft, metrics.leftMgn);
    input.leftMgn = 500;
    EXPECT_EQ(computeMetrics(input).leftMgn, 500);
    input.rowNumbers = false;
    input.leftMgn = 0;
    EXPECT_EQ(computeMetrics(input).leftMgn, 0);
}

TEST(EditGeometryTest, RowNumberFormatNeverReadsMissingArguments)
{
    // Only the first %d takes the number; %% gives one percent sign, and any other conversion or a
    // second %d is copied as text.
    EXPECT_EQ(formatRowNumber("%5d:", 12), "   12:");
    EXPECT_EQ(formatRowNumber("%-4d|", 7), "7   |");
    EXPECT_EQ(formatRowNumber("%03d", 7), "007");
    EXPECT_EQ(formatRowNumber("100%%", 1), "100%");
    EXPECT_EQ(formatRowNumber("%s%n%d", 3), "%s%n3");
    EXPECT_EQ(formatRowNumber("%d %d", 3), "3 %d");
}

TEST(EditGeometryTest, HitTestCountsTheRightEdgeForTheNextCell)
{
    CellMetrics m;
    m.cellWidth = 8;
    m.rowHeight = 18;
    m.textLeft = 40;
    m.textTop = 18;
    EXPECT_EQ(cellAt(m, 40, 18, 0, 0, 10), (Cell{0, 0}));
    // Pixel 44 is exactly half an 8-pixel cell into column 0 and stays there; pixel 45 is past the
    // middle and maps to column 1.
    EXPECT_EQ(cellAt(m, 44, 18, 0, 0, 10), (Cell{0, 0}));
    EXPECT_EQ(cellAt(m, 45, 18, 0, 0, 10), (Cell{1, 0}));
    EXPECT_EQ(cellAt(m, 45, 18 + 5 * 18, 3, 2, 10), (Cell{3, 8}));
    EXPECT_EQ(cellAt(m, 45, 18 + 50 * 18, 0, 0, 10).row, 9); // limited to the last line
    EXPECT_EQ(cellAt(m, 0, 0, 0, 0, 10), (Cell{0, 0}));
}

TEST(EditGeometryTest, AreasOfTheControl)
{
    CellMetrics m;
    m.textLeft = 40;
    m.textTop = 18;
    m.clientWidth = 400;
    m.clientHeight = 300;
    EXPECT_EQ(areaAt(m, 100, 100), Area::Text);
    EXPECT_EQ(areaAt(m, 20, 100), Area::Gutter);
    EXPECT_EQ(areaAt(m, 0, 100), Area::Corner);
    EXPECT_EQ(areaAt(m, 100, 5), Area::Ruler);
    EXPECT_EQ(areaAt(m, 20, 5), Area::Corner);
    EXPECT_EQ(areaAt(m, 500, 5), Area::Outside);
}

TEST(EditGeometryTest, RulerLabelsColumnsFromOne)
{
    // Each fifth column shows '+' and each tenth the last digit of its tens, so position 4 after
    // 95 is column 100 and shows '0'.
    EXPECT_EQ(rulerText(0, 11), "....+....1..");
    EXPECT_EQ(rulerText(95, 6), "....0..");
    CellMetrics m;
    m.cellWidth = 8;
    m.textLeft = 0;
    m.clientWidth = 85; // ten cells and five pixels: the half cell counts
    // 85 pixels are ten 8-pixel cells plus 5, which is more than half a cell and adds a column; 84
    // leaves exactly 4 and does not.
    EXPECT_EQ(rulerColumns(m), 11);
    m.clientWidth = 84;
    EXPECT_EQ(rulerColumns(m), 10);
}

TEST(EditGeometryTest, CaretShapes)
{
    EXPECT_EQ(caretShape(16, true, true).width, 2);
    EXPECT_EQ(caretShape(16, false, true).width, 16);
    EXPECT_EQ(caretShape(16, false, false).width, 8);
    EXPECT_EQ(caretShape(16, false, false).height, 16);
}

TEST(EditGeometryTest, MarkColourStaysVisibleOnDarkWindows)
{
    EXPECT_EQ(markColourFor(0xFFFFFF), 0xBFBFBFu);
    const unsigned dark = markColourFor(0x202020);
    EXPECT_GT(dark & 0xFF, 0x20u);
}

TEST(EditGeometryTest, KeywordOverhangIsTakenBackFromTheFirstBytes)
{
    // Fits: nothing changes.
    EXPECT_EQ(keywordAdvances(4, 8, 1, 8), (std::vector<int>{8, 8, 8, 8}));
    // Two pixels too wide over a four-byte word: the first two bytes give one each.
    EXPECT_EQ(keywordAdvances(4, 10, 1, 8), (std::vector<int>{7, 7, 8, 8}));
    // A one-character word is left alone.
    EXPECT_EQ(keywordAdvances(1, 12, 1, 8), (std::vector<int>{8}));
}

} // namespace
} // namespace zadariv
