/*
 * Tests the drawing decisions for grid cells, called directly with a model or plain values and
 * without a widget. cellLook merges a cell's record, the grid defaults, the header state and the
 * selection and focus into colours, weight, frame and bevel. textLeft places text by alignment,
 * and shownCellText cuts a caption to what a width can show. legibleTextColour replaces a text
 * colour that would not read on its background.
 */
#include "grid/cell_look.h"

#include <gtest/gtest.h>

#include <string>

namespace zadariv {
namespace {

// A model with a white grid colour, the button-face fixed colour and the window-text font colour,
// so expectations can name those constants.
CellModel boxGrid()
{
    CellModel model(27, 100);
    model.setGridColour(0xFFFFFF);
    model.setFixedColour(CellModel::buttonFace);
    model.setFontColour(colours::windowText);
    return model;
}

TEST(CellLook, PlainCellsAndHeaders)
{
    CellModel model = boxGrid();
    // With no record and no selection, a cell takes the grid colour and the font colour. Only the
    // fixed cell gets the bevel.
    const CellLook plain = cellLook(model, 3, 3, {}, false);
    EXPECT_EQ(plain.background, 0xFFFFFFu);
    EXPECT_EQ(plain.textColour, colours::windowText);
    EXPECT_FALSE(plain.bevel);

    const CellLook header = cellLook(model, 3, 0, {.fixed = true}, false);
    EXPECT_EQ(header.background, CellModel::buttonFace);
    EXPECT_TRUE(header.bevel);

    // The alignment and weight set on a header's own record win over the alignment set for all
    // fixed cells.
    model.setFixedAlignment(CellAlignment::Centre);
    model.setCellAlignment(0, 5, CellAlignment::Right);
    model.setWeight(0, 5, 2);
    const CellLook labelled = cellLook(model, 0, 5, {.fixed = true}, false);
    EXPECT_EQ(labelled.background, CellModel::buttonFace) << "a header record starts on the fixed colour";
    EXPECT_EQ(labelled.alignment, CellAlignment::Right);
    EXPECT_EQ(labelled.weight, 2);
    EXPECT_TRUE(labelled.bevel);
}

TEST(CellLook, RecordsGiveColoursFrameAndFont)
{
    CellModel model = boxGrid();
    model.setBackground(4, 6, 0x90FFFF);
    model.setTextColour(4, 6, 0xFF0000);
    model.setWeight(4, 6, 2);
    model.setFrame(4, 6, true, FrameBrushStyle::Cross, 0x00FF00);
    model.setFontIndex(4, 6, 1);
    // The last argument is focus. With no selection state it leaves the record's colours as they
    // are.
    const CellLook look = cellLook(model, 4, 6, {}, true);
    EXPECT_EQ(look.background, 0x90FFFFu);
    EXPECT_EQ(look.textColour, 0xFF0000u);
    EXPECT_EQ(look.weight, 2);
    EXPECT_TRUE(look.frame);
    EXPECT_EQ(look.frameBrushStyle, FrameBrushStyle::Cross);
    EXPECT_EQ(look.frameColour, 0x00FF00u);
    EXPECT_EQ(look.fontIndex, 1);
}

TEST(CellLook, SelectionHighlightDependsOnFocusFocusDrawAndFocusedCell)
{
    CellModel model = boxGrid();
    model.setBackground(2, 2, 0x0000FF);
    model.setWeight(2, 2, 2);
    // A selected cell is highlighted with focus or with FocusDraw. The focused cell itself is
    // highlighted only with drawFocusSelected, and the weight of 2 is kept in every case.
    const struct {
        bool focusDraw;
        bool drawFocusSelected;
        bool hasFocus;
        CellDrawState state;
        bool highlighted;
    } cases[] = {
        {true, false, false, {.selected = true}, true},                  // FocusDraw shows it without focus
        {false, false, false, {.selected = true}, false},                // ... and only with it
        {false, false, true, {.selected = true}, true},                  // focus alone
        {true, false, true, {.selected = true, .focused = true}, false}, // the focused cell keeps its look
        {true, true, true, {.selected = true, .focused = true}, true},   // unless drawn selected
        {true, true, true, {}, false},
    };
    for (const auto& c : cases) {
        model.setFocusDraw(c.focusDraw);
        model.setDrawFocusSelected(c.drawFocusSelected);
        const CellLook look = cellLook(model, 2, 2, c.state, c.hasFocus);
        EXPECT_EQ(look.background, c.highlighted ? colours::highlight : 0x0000FFu);
        EXPECT_EQ(look.textColour, c.highlighted ? colours::highlightText : colours::windowText);
        EXPECT_EQ(look.weight, 2) << "the weight holds also when highlighted";
    }
}

TEST(CellLook, TextPosition)
{
    // Left adds a 2-pixel margin to the left edge: 10 + 2 = 12. Right takes the width and the
    // margin off the right edge: 110 - 40 - 2 = 68.
    EXPECT_EQ(textLeft(CellAlignment::Left, 10, 110, 40), 12);
    EXPECT_EQ(textLeft(CellAlignment::Right, 10, 110, 40), 68);
    // Centre is left + (right - left - width) / 2: 10 + 60 / 2 = 40.
    EXPECT_EQ(textLeft(CellAlignment::Centre, 10, 110, 40), 40);
    // With width 41: 10 + 59 / 2 = 10 + 29 = 39. With width 103: (100 - 103) / 2 is -1 in integer
    // division, giving 9.
    EXPECT_EQ(textLeft(CellAlignment::Centre, 10, 110, 41), 39);
    // Wider than the cell: the half rounds toward zero.
    EXPECT_EQ(textLeft(CellAlignment::Centre, 10, 110, 103), 9);
}

// A caption of megabytes was decoded and measured whole on every paint of its cell.
TEST(CellLook, OnlyTheTextThatCanReachIntoTheCellIsDrawn)
{
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::string shown;
    };
    // Ten megabytes of one-byte characters, so the expected result is simply its first 4000 bytes.
    const std::string huge(10 * 1024 * 1024, 'h');
    // The cases count each character, single or double-byte, as one pixel. A double-byte pair is
    // never split, a lone lead byte at the end counts as one character, and zero or negative width
    // shows nothing.
    const Case cases[] = {
        {"short text whole", "abc", 60, "abc"},
        {"one character a pixel", "abcdef", 3, "abc"},
        {"double-byte counts once", "\x82\xA0\x82\xA2\x82\xA4", 2, "\x82\xA0\x82\xA2"},
        {"never half a character", "a\x82\xA0" "b", 2, "a\x82\xA0"},
        {"lone lead byte at the end", "ab\x82", 5, "ab\x82"},
        {"no width", "abc", 0, ""},
        {"negative width", "abc", -4, ""},
        {"huge caption", huge, 4000, huge.substr(0, 4000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownCellText(c.text, c.width), c.shown) << c.what;
}

TEST(CellLook, ThemeTextGivesWayOnlyWhereItWouldNotRead)
{
    // Near-white theme text as a dark theme uses it, and black as a light theme uses it.
    const std::uint32_t darkThemeText = 0xEFF0F1;
    const std::uint32_t lightThemeText = 0x000000;
    const struct {
        std::uint32_t text;
        std::uint32_t background;
        std::uint32_t shown;
    } cases[] = {
        {darkThemeText, 0x90FFFF, 0x000000},  // light age band
        {darkThemeText, 0xF0FFFF, 0x000000},
        {darkThemeText, 0xFFFFFF, 0x000000},  // an empty white cell
        {darkThemeText, 0x800000, darkThemeText}, // navy mark reads as it is
        {darkThemeText, 0x31363B, darkThemeText}, // the theme's own background
        {lightThemeText, 0x800000, 0xFFFFFF}, // black would vanish on navy
        {lightThemeText, 0x800080, 0xFFFFFF},
        {lightThemeText, 0x90FFFF, lightThemeText},
        {lightThemeText, 0x0000FF, lightThemeText}, // red: black reads better than white
    };
    // The theme colour stays where it already reads. Otherwise black or white is used, whichever
    // reads better, which on red is black.
    for (const auto& c : cases) {
        EXPECT_EQ(legibleTextColour(c.text, c.background), c.shown) << std::hex << c.text << " on " << c.background;
        // Whatever colour is chosen must reach a contrast ratio of at least 4.5 against the
        // background.
        EXPECT_GE(contrastRatio(legibleTextColour(c.text, c.background), c.background), 4.5);
    }
}

} // namespace
} // namespace zadariv
