#pragma once
// How one cell is painted, decided without a widget: which background, text colour,
// alignment, weight and font, whether it gets a frame and the raised header bevel.

#include "grid/cell_model.h"

#include <string_view>

namespace zadariv {

struct CellDrawState {
    bool selected = false;
    // The current cell while the grid has the input focus.
    bool focused = false;
    bool fixed = false;

    bool onlyFixed() const { return fixed && !selected && !focused; }
};

struct CellLook {
    Colour background = 0;
    Colour textColour = 0;
    CellAlignment alignment = CellAlignment::Left;
    int weight = 1;
    int fontIndex = -1;
    bool frame = false;
    FrameBrushStyle frameBrushStyle = FrameBrushStyle::Clear;
    Colour frameColour = 0;
    bool bevel = false;
};

CellLook cellLook(const CellModel& model, int column, int row, CellDrawState state, bool gridHasFocus);

// Left edge of the text inside [left, right): two pixels in from the aligned side, or
// centred (the half rounded toward zero, so a text wider than the cell starts left of it).
int textLeft(CellAlignment alignment, int left, int right, int textWidth);

// The start of a cell's text that can reach into a cell cellWidth pixels wide: no
// glyph is narrower than a pixel, so characters past that many never show. Ends after
// a whole code page 932 character. Painting decodes and measures only this part, so a
// caption of megabytes costs what a short one does.
std::string_view shownCellText(std::string_view text, int cellWidth);

// A text colour that stays readable on background, both plain 0x00BBGGRR values (no
// desktop colours): text
// itself when the two contrast well enough, else black or white, whichever contrasts more.
Colour legibleTextColour(Colour text, Colour background);
double contrastRatio(Colour a, Colour b);

} // namespace zadariv
