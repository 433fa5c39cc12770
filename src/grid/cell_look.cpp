/*
 * Paint decisions for grid cells, made from the CellModel and a draw state without a widget.
 * cellLook picks the cell's colours, alignment and frame in a fixed order of precedence. The
 * helpers clip a caption to what can show, place text inside a cell and keep text readable using
 * the sRGB contrast formula.
 */
#include "grid/cell_look.h"

#include "store/cp932.h"

#include <algorithm>
#include <cmath>

namespace zadariv {

CellLook cellLook(const CellModel& model, int column, int row, CellDrawState state, bool gridHasFocus)
{
    CellLook look;
    const CellRecord* record = model.findRecord(column, row);
    // Weight and font come from the record even when the cell is drawn highlighted.
    if (record) {
        look.weight = record->weight;
        look.fontIndex = record->fontIndex;
    }
    look.alignment = state.onlyFixed() ? model.fixedAlignment() : model.alignment();
    look.textColour = model.fontColour();
    look.bevel = state.onlyFixed();

    // Precedence: a fixed cell without a record, then the selection highlight, then the record's
    // own look, then the model's default colours.
    if (!record && state.onlyFixed()) {
        look.background = model.fixedColour();
    } else if (state.selected && (gridHasFocus || model.focusDraw())
               && (model.drawFocusSelected() || !state.focused)) {
        look.background = colours::highlight;
        look.textColour = colours::highlightText;
    } else if (record) {
        look.alignment = record->alignment;
        look.background = record->background;
        look.frame = record->frame;
        look.frameBrushStyle = record->frameBrushStyle;
        look.frameColour = record->frameColour;
        look.textColour = record->textColour;
    } else {
        look.background = state.fixed ? model.fixedColour() : model.gridColour();
    }
    return look;
}

std::string_view shownCellText(std::string_view text, int cellWidth)
{
    // A width of zero or less shows nothing. Width 3 on "ABCDE" keeps "ABC"; a double-byte
    // character counts as one of the three.
    const std::size_t characters = cellWidth > 0 ? static_cast<std::size_t>(cellWidth) : 0;
    std::size_t end = 0;
    for (std::size_t count = 0; count < characters && end < text.size(); ++count)
        end += cp932::characterLength(text, end);
    return text.substr(0, end);
}

int textLeft(CellAlignment alignment, int left, int right, int textWidth)
{
    switch (alignment) {
    case CellAlignment::Right:
        return right - textWidth - 2;
    case CellAlignment::Centre:
        // Example: left 0, right 10 and width 15 give (-5)/2 = -2, so the text starts two pixels
        // left of the cell.
        return left + (right - left - textWidth) / 2;
    case CellAlignment::Left:
        break;
    }
    return left + 2;
}

namespace {

double relativeLuminance(Colour colour)
{
    const auto channel = [](Colour value) {
        const double c = static_cast<double>(value & 0xFF) / 255.0;
        // Each channel is decoded from sRGB to linear light. The low byte is red, so red takes the
        // 0.2126 weight and blue, the high byte, takes 0.0722.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour) + 0.7152 * channel(colour >> 8) + 0.0722 * channel(colour >> 16);
}

} // namespace

double contrastRatio(Colour a, Colour b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The result ranges from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 +
    // 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour legibleTextColour(Colour text, Colour background)
{
    // 4.5:1 is the usual floor for body text. When it is missed, the better of black and
    // white is at least 4.58:1 on any background, so the fallback always reads.
    constexpr double enough = 4.5;
    if (contrastRatio(text, background) >= enough)
        return text;
    constexpr Colour black = 0x000000;
    constexpr Colour white = 0xFFFFFF;
    // On a tie, black is chosen.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

} // namespace zadariv
