#include "grid/system_colours.h"

namespace zadariv {

namespace {

QColor themeColour(unsigned index, const QPalette& palette)
{
    switch (index) {
    case 1: // desktop
    case 4: // menu
    case 15: // button face
    case 25: // gradient
        return palette.color(QPalette::Button);
    case 2: case 27: // active caption
        return palette.color(QPalette::Highlight);
    case 3: case 28: // inactive caption
    case 16: // button shadow
        return palette.color(QPalette::Mid);
    case 5: // window
        return palette.color(QPalette::Base);
    case 6: // window frame
    case 21: // dark shadow
        return palette.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return palette.color(QPalette::Text);
    case 9: // caption text
    case 14: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 22: // 3D light
        return palette.color(QPalette::Midlight);
    case 23: // tooltip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return palette.color(QPalette::ToolTipBase);
    case 26: // hot-tracked link
        return palette.color(QPalette::Link);
    default: // scroll bar, borders and the rest
        return palette.color(QPalette::Window);
    }
}

} // namespace

QColor resolveColour(Colour colour, const QPalette& palette)
{
    if (isSystemColour(colour))
        return themeColour(systemColourIndex(colour), palette);
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

Colour resolvedValue(Colour colour, const QPalette& palette)
{
    const QColor c = resolveColour(colour, palette);
    return static_cast<Colour>(c.red()) | (static_cast<Colour>(c.green()) << 8)
           | (static_cast<Colour>(c.blue()) << 16);
}

} // namespace zadariv
