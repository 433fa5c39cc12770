#pragma once
// Turns the grid's colour values into what the desktop theme paints: 0x00BBGGRR as is,
// 0x80000000 + n as the theme's colour for role n.

#include <QColor>
#include <QPalette>

#include "store/colour.h"

#include <cstdint>

namespace zadariv {

QColor resolveColour(Colour colour, const QPalette& palette);
// The same as a plain 0x00BBGGRR value.
Colour resolvedValue(Colour colour, const QPalette& palette);

} // namespace zadariv
