#pragma once
// Decoding code page 932 for drawing, one character at a time and cached, since every
// painted row decodes its characters again.

#include <vector>

namespace zadariv {

// The Unicode character of every one- and two-byte code, decoded once on first use.
// Bytes that name no character show as U+FFFD.
class GlyphTable {
public:
    char32_t character(unsigned char lead, unsigned char trail) const;
    char32_t character(unsigned char single) const;

private:
    char32_t& slot(unsigned index) const;
    mutable std::vector<char32_t> codes_;
};

} // namespace zadariv
