#pragma once
// Fonts as the settings files keep them (a name in code page 932, a point size, style
// bits) and as Qt draws them. The Japanese font names of other desktops are mapped to
// installed fonts by installJapaneseFontSubstitutes.

#include "store/settings.h"

#include <QFont>

namespace zadariv {

QFont fontFromSettings(const FontSettings& settings);
// Name, size and style bits of font; the colour is kept from base.
FontSettings settingsFromFont(const QFont& font, const FontSettings& base);

} // namespace zadariv
