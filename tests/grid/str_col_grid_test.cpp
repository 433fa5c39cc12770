/*
 * Tests the TStrColGrid widget end to end through QTest: mouse and key input, range selection,
 * sizing by header edges, scrolling by whole cells and what the viewport paints. The fixture
 * records every selectCell question and every cellPressed report and can refuse moves. Each test
 * can therefore check the resulting current cell as well as which questions were asked, in which
 * order. Painting tests grab the viewport as an image and inspect pixels, using bgr to compare
 * them with model colours. A cell's background is read just inside its bottom-right corner, away
 * from its text.
 */
#include "grid/box_cell_look.h"
#include "grid/str_col_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <vector>

namespace zadariv {
namespace {

// A box grid as the main window sets it up, at fixed sizes so positions are known:
// header column 48, box columns 60, rows 24, lines 2.
class GridWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widget is small enough that only a few rows show, so the scrolling and paging tests
        // have something to scroll.
        grid.resize(608, 192);
        grid.show(); // a hidden widget lays out its viewport only when shown
        CellModel& model = grid.model();
        // The 2-pixel line width enters every cell position, for example 48 + 2 and 24 + 2 for the
        // first scrolled cell.
        model.setGridLineWidth(2);
        model.setGridColour(0xFFFFFF);
        model.setDefaultColumnWidth(60);
        model.setColumnWidth(0, 48);
        model.setDefaultRowHeight(24);
        // The handler runs before each move. Setting canSelect to false leaves the current cell
        // and the selection as they were.
        QObject::connect(&grid, &TStrColGrid::selectCell, [this](int column, int row, bool& canSelect) {
            asked.push_back({column, row});
            if (refuse)
                canSelect = false;
        });
        QObject::connect(&grid, &TStrColGrid::cellPressed,
                         [this](int column, int row, Qt::MouseButton) { pressed.push_back({column, row}); });
    }

    // cellRect is in viewport coordinates and empty for a cell out of view, so centreOf is
    // meaningful only for visible cells.
    QPoint centreOf(int column, int row) const { return grid.cellRect(column, row).center(); }

    // Converting to RGB32 makes pixel() values comparable with plain RGB colours in every test.
    QImage image() { return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TStrColGrid grid{27, 100};
    std::vector<GridCell> asked;
    std::vector<GridCell> pressed;
    bool refuse = false;
};

TEST_F(GridWidget, ClickAsksThenMovesAndReportsThePress)
{
    // The grid starts on (1, 1). A click on (3, 2) asks selectCell, moves there and then reports
    // the press.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(3, 2));
    EXPECT_EQ(grid.currentCell(), (GridCell{3, 2}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (GridCell{3, 2}));
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], (GridCell{3, 2}));

    // Clicking the current cell asks again: the box is re-selected.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(3, 2));
    EXPECT_EQ(asked.size(), 2u);

    // A header press selects nothing but is reported (the column rename starts there).
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(4, 0));
    EXPECT_EQ(grid.currentCell(), (GridCell{3, 2}));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(pressed.back(), (GridCell{4, 0}));
}

TEST_F(GridWidget, RefusedMovesKeepTheOldCell)
{
    // This move happens before refusing and is the first of the four questions. The click, the
    // Down key and the second setCurrentCell each ask once more and are refused.
    grid.setCurrentCell(2, 3);
    refuse = true;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(5, 5));
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_FALSE(grid.setCurrentCell(7, 7));
    EXPECT_EQ(grid.currentCell(), (GridCell{2, 3}));
    const GridRange range = grid.selection();
    // The selection stays the single current cell.
    EXPECT_TRUE(range.left == 2 && range.right == 2 && range.top == 3 && range.bottom == 3);
    EXPECT_EQ(asked.size(), 4u);
}

TEST_F(GridWidget, KeysMoveWithinTheBoxCells)
{
    QTest::keyClick(&grid, Qt::Key_Up); // already on the top box row: no move, no question
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_TRUE(asked.empty());

    // Right, Down and Down each ask once, for (2, 1), (2, 2) and (2, 3) in turn.
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentCell(), (GridCell{2, 3}));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1], (GridCell{2, 2}));

    // Ctrl+End goes to the last column and row, (26, 99) in this 100-row grid, and must scroll it
    // into view. Ctrl+Home returns to (1, 1) and scrolls back to the first box row and column.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.currentCell(), (GridCell{26, 99}));
    EXPECT_FALSE(grid.cellRect(26, 99).isEmpty()) << "the grid scrolls to the current cell";
    EXPECT_GT(grid.topRow(), 1);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.currentCell(), (GridCell{1, 1}));
    EXPECT_EQ(grid.topRow(), 1);
    EXPECT_EQ(grid.leftCol(), 1);

    // Page Down moves down by more than one row from (1, 1).
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_GT(grid.currentCell().row, 2);
}

TEST_F(GridWidget, ShiftExtendsTheSelectedRange)
{
    grid.setCurrentCell(2, 2);
    // Shift with arrows keeps (2, 2) as the anchor and stretches the range to (3, 3).
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    const GridRange range = grid.selection();
    EXPECT_EQ(range.left, 2);
    EXPECT_EQ(range.top, 2);
    EXPECT_EQ(range.right, 3);
    EXPECT_EQ(range.bottom, 3);
    // A plain arrow afterwards moves to (2, 3) and collapses the range to that cell.
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.selection().right, 2);
    EXPECT_EQ(grid.selection().bottom, 3);
}

TEST_F(GridWidget, DraggingAHeaderEdgeSizesTheColumnWithoutSelecting)
{
    const QRect header = grid.cellRect(2, 0);
    // Two pixels right of the header cell is the grid line after it, the sizing edge, rather than
    // a cell.
    const QPoint edge(header.right() + 2, header.center().y());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, edge);
    // A hand-built move event with the left button held, so the grid treats it as dragging the
    // edge.
    QMouseEvent drag(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)), QPointF(grid.viewport()->mapToGlobal(edge + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &drag);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, edge + QPoint(30, 0));

    // A 30-pixel drag widens only column 2, from 60 to 90.
    EXPECT_EQ(grid.model().columnWidth(2), 60 + 30);
    EXPECT_EQ(grid.model().columnWidth(3), 60);
    EXPECT_TRUE(pressed.empty()) << "sizing is not a header click";
    EXPECT_TRUE(asked.empty());

    const QRect rowHeader = grid.cellRect(0, 3);
    // The edge on the line below row 3's header. A 10-pixel drag makes the row 24 + 10.
    const QPoint rowEdge(rowHeader.center().x(), rowHeader.bottom() + 2);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, rowEdge);
    QMouseEvent down(QEvent::MouseMove, QPointF(rowEdge + QPoint(0, 10)), QPointF(grid.viewport()->mapToGlobal(rowEdge + QPoint(0, 10))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &down);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, rowEdge + QPoint(0, 10));
    EXPECT_EQ(grid.model().rowHeight(3), 24 + 10);
}

// A select handler may show a message box, which eats the button release; a later move
// without a button must not go on selecting.
TEST_F(GridWidget, AMoveWithoutButtonAfterALostReleaseSelectsNothing)
{
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centreOf(2, 2));
    const QPoint elsewhere = centreOf(5, 4);
    QMouseEvent hover(QEvent::MouseMove, QPointF(elsewhere), QPointF(grid.viewport()->mapToGlobal(elsewhere)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &hover);
    EXPECT_EQ(grid.currentCell(), (GridCell{2, 2}));

    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centreOf(2, 2));
    // With the button held, the same move drags from (2, 2) to (5, 4). The current cell follows
    // the pointer, while the range keeps column 2 and reaches row 4.
    QMouseEvent drag(QEvent::MouseMove, QPointF(elsewhere), QPointF(grid.viewport()->mapToGlobal(elsewhere)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &drag);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, elsewhere);
    EXPECT_EQ(grid.currentCell(), (GridCell{5, 4}));
    EXPECT_EQ(grid.selection().left, 2);
    EXPECT_EQ(grid.selection().bottom, 4);
}

TEST_F(GridWidget, ScrollingMovesWholeCellsUnderFixedHeaders)
{
    // Scroll bar values count whole cells: 50 puts row 50 at the top and 4 puts column 4 at the
    // left, next to the fixed headers.
    grid.verticalScrollBar()->setValue(50);
    grid.horizontalScrollBar()->setValue(4);
    EXPECT_EQ(grid.topRow(), 50);
    EXPECT_EQ(grid.leftCol(), 4);
    EXPECT_TRUE(grid.cellRect(1, 1).isEmpty());
    const QRect first = grid.cellRect(4, 50);
    // The first scrolled cell starts after the header column and header row, plus one 2-pixel line
    // each.
    EXPECT_EQ(first.topLeft(), QPoint(48 + 2, 24 + 2));
    EXPECT_EQ(grid.cellAt(first.center()), (GridCell{4, 50}));
    EXPECT_EQ(grid.cellAt(grid.cellRect(0, 50).center()), (GridCell{0, 50})) << "the row header follows";

    // The last row can be scrolled into sight but no further.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    const QRect last = grid.cellRect(4, 99);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_LE(last.bottom(), grid.viewport()->height());
    // The row above the top row is out of view, so its rect is empty.
    EXPECT_TRUE(grid.cellRect(4, grid.topRow() - 1).isEmpty());
    const int bottomMost = grid.topRow();
    // Setting a value past the maximum does not move the top row further.
    grid.verticalScrollBar()->setValue(bottomMost + 1);
    EXPECT_EQ(grid.topRow(), bottomMost);

    // Taller: more rows fit, so the grid scrolls back to keep the view filled.
    grid.resize(608, 600);
    EXPECT_FALSE(grid.cellRect(4, 99).isEmpty());
    EXPECT_LT(grid.topRow(), bottomMost);
}

TEST_F(GridWidget, DraggingBelowTheViewExtendsTheRangeAndScrolls)
{
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centreOf(2, 2));
    // A point 20 pixels below the viewport keeps the drag outside the view.
    const QPoint below(centreOf(2, 2).x(), grid.viewport()->height() + 20);
    // Each of the ten moves scrolls and extends the range by one row, so the drag that starts on
    // row 2 ends on row 12.
    for (int i = 0; i < 10; ++i) {
        QMouseEvent drag(QEvent::MouseMove, QPointF(below), QPointF(grid.viewport()->mapToGlobal(below)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &drag);
    }
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(grid.currentCell(), (GridCell{2, 12}));
    EXPECT_EQ(grid.selection().top, 2);
    EXPECT_FALSE(grid.cellRect(2, 12).isEmpty());
    EXPECT_GT(grid.topRow(), 1);
}

TEST_F(GridWidget, PositionsOutsideTheGridRaiseTheRangeError)
{
    // Column 27 and row 100 are each one past the end of this 27 by 100 grid.
    EXPECT_THROW(grid.setCurrentCell(27, 1), GridRangeError);
    EXPECT_THROW(grid.setCurrentCell(1, 100), GridRangeError);
}

// Painting ------------------------------------------------------------------------------

std::uint32_t bgr(QRgb pixel)
{
    // Puts red in the low byte and blue in the high byte, as the model's colours are laid out, so
    // a painted pixel compares directly with a model value.
    return static_cast<std::uint32_t>(qRed(pixel)) | (static_cast<std::uint32_t>(qGreen(pixel)) << 8)
           | (static_cast<std::uint32_t>(qBlue(pixel)) << 16);
}

// The rightmost x inside rect where a pixel leaves the background colour.
int rightmostInk(const QImage& image, const QRect& rect, QRgb background)
{
    // Stays -1 when every pixel in rect matches the background.
    int rightmost = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != background)
                rightmost = std::max(rightmost, x);
    return rightmost;
}

// Pixels inside rect close to colour.
int inkOf(const QImage& image, const QRect& rect, QColor colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A tolerance of 40 per channel also counts pixels where glyph edges are blended with
            // the background.
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

TEST_F(GridWidget, BoldBlueCellIsOnePixelWiderThanNormal)
{
    CellModel& model = grid.model();
    model.setFocusDraw(false);
    // Rows 2 and 3 get the same text and colours and only row 2 becomes bold, so any difference in
    // ink comes from the weight.
    for (int row : {2, 3}) {
        model.setText(2, row, "Abc");
        model.setBackground(2, row, 0x90FFFF);
        model.setTextColour(2, row, 0xFF0000);
    }
    model.setWeight(2, 2, 2);
    const QImage shot = image();
    const QRect bold = grid.cellRect(2, 2);
    const QRect normal = grid.cellRect(2, 3);
    const QRgb band = shot.pixel(bold.right() - 1, bold.bottom() - 1);
    EXPECT_EQ(bgr(band), 0x90FFFFu);
    // Blue ink shows that the model value 0xFF0000 is painted as blue.
    EXPECT_GT(inkOf(shot, bold, Qt::blue), 0);
    // Measured from each cell's left edge, the bold text ends exactly one pixel further right.
    EXPECT_EQ(rightmostInk(shot, bold, band) - bold.left(), rightmostInk(shot, normal, band) - normal.left() + 1);
}

TEST_F(GridWidget, ProtectedRedMarkCellKeepsItsRedAndReadableText)
{
    BoxFileFacts facts;
    facts.exists = true;
    facts.head.caption = "WWW";
    facts.head.mark = 'R';
    facts.protectedBox = true;
    grid.model().setFocusDraw(false);
    // boxCellLook turns the facts of a protected box marked R into a look, and applyBoxCellLook
    // writes that look into the model. The background must stay red while the text becomes black.
    applyBoxCellLook(grid.model(), 3, 2, boxCellLook(facts, 100.0, UserColours{}));
    const QImage shot = image();
    const QRect cell = grid.cellRect(3, 2);
    EXPECT_EQ(bgr(shot.pixel(cell.right() - 1, cell.bottom() - 1)), 0x0000FFu);
    // Dark red on red reads at 2.7:1; black reads at 5.3:1.
    EXPECT_GT(inkOf(shot, cell, Qt::black), 10);
}

TEST_F(GridWidget, CellTextOnDarkMarkColoursIsReadable)
{
    const struct {
        const char* name;
        Colour text;
        Colour background;
        QColor ink;
    } cases[] = {
        {"black on navy", 0x000000, 0x800000, Qt::white},
        {"black on purple", 0x000000, 0x800080, Qt::white},
        {"black on green", 0x000000, 0x008000, Qt::white},
        {"black on olive reads at 5:1 and stays", 0x000000, 0x008080, Qt::black},
        {"black on teal", 0x000000, 0x808000, Qt::white},
        {"dark red on red", 0x000080, 0x0000FF, Qt::black},
        {"dark red on navy", 0x000080, 0x800000, Qt::white},
        {"black on an age band stays", 0x000000, 0x90FFFF, Qt::black},
        {"blue on an age band stays", 0xFF0000, 0xB0FFFF, Qt::blue},
    };
    // Each case checks that the background is painted as given and that enough pixels have the
    // expected ink. The text colour is swapped where it would not read and kept otherwise.
    CellModel& model = grid.model();
    model.setFocusDraw(false);
    for (const auto& c : cases) {
        model.setText(2, 2, "WWWW");
        model.setTextColour(2, 2, c.text);
        model.setBackground(2, 2, c.background);
        const QImage shot = image();
        const QRect cell = grid.cellRect(2, 2);
        EXPECT_EQ(bgr(shot.pixel(cell.right() - 1, cell.bottom() - 1)), c.background) << c.name;
        EXPECT_GT(inkOf(shot, cell, c.ink), 10) << c.name;
    }
}

TEST_F(GridWidget, AHugeCaptionLooksLikeItsStart)
{
    CellModel& model = grid.model();
    model.setFocusDraw(false);
    std::string huge;
    // Repeats a five-byte unit until the text reaches one megabyte. Its first 40 bytes are eight
    // whole units.
    while (huge.size() < 1024 * 1024)
        huge += "Wi\x82\xA0 "; // narrow, wide and double-byte glyphs
    model.setText(2, 2, huge);
    model.setText(2, 3, huge.substr(0, 40));
    const QImage shot = image();
    const QRect cut = grid.cellRect(2, 2);
    const QRect start = grid.cellRect(2, 3);
    ASSERT_EQ(cut.size(), start.size());
    // The huge caption must paint pixel for pixel like its first 40 bytes, so nothing beyond what
    // fits changes the cell.
    EXPECT_EQ(shot.copy(cut), shot.copy(start));
    EXPECT_GT(inkOf(shot, cut, Qt::black), 10);
    // Right-aligned, a text far wider than its cell still shows its start.
    model.setAlignment(CellAlignment::Right);
    EXPECT_EQ(image().copy(cut), shot.copy(cut));
}

TEST_F(GridWidget, FrameAndFontListDrawing)
{
    CellModel& model = grid.model();
    model.setFocusDraw(false);
    // The solid frame brush fills the cell, so even its centre shows the frame colour.
    model.setFrame(2, 2, true, FrameBrushStyle::Solid, 0x00FF00);
    QFont big = grid.font();
    big.setPixelSize(20);
    // addFont returns the index of the added font, which the cell's record then refers to.
    model.setFontIndex(3, 3, grid.addFont(big));
    model.setText(3, 3, "|");
    model.setText(3, 4, "|");
    const QImage shot = image();
    EXPECT_EQ(bgr(shot.pixel(grid.cellRect(2, 2).center())), 0x00FF00u);
    // The distance between the highest and lowest pixel that differs from the cell's corner
    // background.
    const auto inkHeight = [&](const QRect& cell) {
        int top = cell.bottom(), bottom = cell.top();
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (shot.pixel(x, y) != shot.pixel(cell.right() - 1, cell.bottom() - 1)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top;
    };
    // The same bar glyph is taller in the 20-pixel font than in the grid's own font.
    EXPECT_GT(inkHeight(grid.cellRect(3, 3)), inkHeight(grid.cellRect(3, 4)));
}

TEST_F(GridWidget, CurrentCellIsHighlightedWhileUnfocusedWithFocusDraw)
{
    // The fixture leaves FocusDraw as the grid sets it. Without focus, the current cell (1, 1) is
    // still painted in the palette's highlight colour over its band.
    grid.model().setBackground(1, 1, 0x90FFFF);
    const QImage shot = image();
    const QRect cell = grid.cellRect(1, 1);
    EXPECT_EQ(shot.pixelColor(cell.center()), grid.palette().color(QPalette::Highlight));
}

TEST_F(GridWidget, FocusedCurrentCellKeepsItsColoursUnlessDrawnSelected)
{
    // Focus takes effect only in the active window, so the window is activated before setFocus.
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    ASSERT_TRUE(grid.hasFocus());
    grid.model().setBackground(1, 1, 0x90FFFF);
    const QRect cell = grid.cellRect(1, 1);
    // With focus, the current cell keeps its band colour until drawFocusSelected turns it to
    // highlight.
    EXPECT_EQ(bgr(image().pixel(cell.center())), 0x90FFFFu);
    grid.model().setDrawFocusSelected(true);
    EXPECT_EQ(image().pixelColor(cell.center()), grid.palette().color(QPalette::Highlight));
}

TEST_F(GridWidget, ThemeTextStaysReadableOnBoxColoursInADarkTheme)
{
    QPalette dark = grid.palette();
    // A dark palette: light text on a dark base.
    dark.setColor(QPalette::Text, QColor(0xEF, 0xF0, 0xF1));
    dark.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    grid.setPalette(dark);
    CellModel& model = grid.model();
    model.setFocusDraw(false);
    model.setText(2, 2, "WWW");
    model.setBackground(2, 2, 0xF0FFFF); // text colour stays the theme's
    const QImage shot = image();
    const QRect cell = grid.cellRect(2, 2);
    EXPECT_GT(inkOf(shot, cell, Qt::black), 10);
    // The band itself lies within the tolerance of the theme text. The two counts can therefore
    // differ only through pixels near the theme text but not near the band, which would be light
    // text drawn on it.
    EXPECT_EQ(inkOf(shot, cell, QColor(0xEF, 0xF0, 0xF1)), inkOf(shot, cell, QColor(0xFF, 0xFF, 0xF0)))
        << "no light theme text on the light band";
}

// At a device pixel ratio of 2 every one-pixel line covers exactly two device pixels,
// with no blending into its neighbours.
TEST_F(GridWidget, HeaderBevelIsCrispAtDoublePixelRatio)
{
    // Renders into an image twice the viewport's size at ratio 2, filled with magenta first so
    // that unpainted pixels would stand out.
    QImage shot(grid.viewport()->size() * 2, QImage::Format_RGB32);
    shot.setDevicePixelRatio(2);
    shot.fill(Qt::magenta);
    grid.viewport()->render(&shot);
    const QRect header = grid.cellRect(3, 0);
    const QColor light = grid.palette().color(QPalette::Light);
    const QColor face = grid.palette().color(QPalette::Button);
    // Logical coordinates times two give device pixels. The top edge must be two light rows
    // followed by the button face.
    const int x = header.center().x() * 2;
    const int top = header.top() * 2;
    EXPECT_EQ(shot.pixelColor(x, top), light);
    EXPECT_EQ(shot.pixelColor(x, top + 1), light);
    EXPECT_EQ(shot.pixelColor(x, top + 2), face);
    // The last device row of the header cell. The bottom edge must be two grey rows, with the face
    // above them.
    const int bottom = (header.top() + header.height()) * 2 - 1;
    EXPECT_EQ(shot.pixelColor(x, bottom), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(shot.pixelColor(x, bottom - 1), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(shot.pixelColor(x, bottom - 2), face);
}

} // namespace
} // namespace zadariv
