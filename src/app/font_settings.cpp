/*
 * Converts between the stored font record and a QFont. The name goes through code page 932, a size
 * is applied only when positive, and four style bits map to bold, italic, underline and
 * strike-out. The reverse starts from a copy of base, so the fields it does not set are kept.
 */
#include "app/font_settings.h"

#include "store/cp932_codec.h"

namespace zadariv {

namespace {

enum StyleBits { styleBold = 1, styleItalic = 2, styleUnderline = 4, styleStrikeOut = 8 };

} // namespace

QFont fontFromSettings(const FontSettings& settings)
{
    QFont font(cp932::decode(settings.name));
    if (settings.size > 0)
        font.setPointSize(settings.size);
    font.setBold((settings.style & styleBold) != 0);
    font.setItalic((settings.style & styleItalic) != 0);
    font.setUnderline((settings.style & styleUnderline) != 0);
    font.setStrikeOut((settings.style & styleStrikeOut) != 0);
    return font;
}

FontSettings settingsFromFont(const QFont& font, const FontSettings& base)
{
    FontSettings settings = base;
    settings.name = cp932::encode(font.family()).bytes;
    // A font sized in pixels reports a point size of -1, so the stored size then stays as base had
    // it.
    settings.size = font.pointSize() > 0 ? font.pointSize() : base.size;
    settings.style = (font.bold() ? styleBold : 0) | (font.italic() ? styleItalic : 0)
                     | (font.underline() ? styleUnderline : 0) | (font.strikeOut() ? styleStrikeOut : 0);
    return settings;
}

} // namespace zadariv
