/*
 * Looks up code page 932 characters through a lazily filled cache. slot allocates the whole table
 * on first use. Each character overload decodes its bytes only while their slot still holds the
 * sentinel, then stores the result. Pairs are indexed by lead * 256 + trail, and single bytes use
 * the 256 slots after those.
 */
#include "editor/view/editor_text_codec.h"

#include "store/cp932_codec.h"

#include <QList>

namespace zadariv {
namespace {

// Lies above every Unicode code point, so no decoded result can equal it.
constexpr char32_t kNotDecoded = 0xFFFFFFFF;

char32_t decodeOne(const char* bytes, std::size_t length)
{
    const QString text = cp932::decode(std::string_view(bytes, length));
    const auto codes = text.toUcs4();
    // A decode giving zero or several characters is stored as U+FFFD.
    return codes.size() == 1 ? static_cast<char32_t>(codes[0]) : char32_t{0xFFFD};
}

} // namespace

char32_t& GlyphTable::slot(unsigned index) const
{
    if (codes_.empty())
        codes_.assign(65536 + 256, kNotDecoded);
    return codes_[index];
}

char32_t GlyphTable::character(unsigned char lead, unsigned char trail) const
{
    char32_t& code = slot(static_cast<unsigned>(lead) << 8 | trail);
    if (code == kNotDecoded) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        code = decodeOne(bytes, 2);
    }
    return code;
}

char32_t GlyphTable::character(unsigned char single) const
{
    if (single < 0x80)
        return single;
    char32_t& code = slot(65536u + single);
    if (code == kNotDecoded) {
        const char byte = static_cast<char>(single);
        code = decodeOne(&byte, 1);
    }
    return code;
}

} // namespace zadariv
