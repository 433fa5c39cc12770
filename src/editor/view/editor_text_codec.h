#pragma once
// Code page 932 at the editor's edges: drawing, input-method commits and the clipboard.
// A character code page 932 cannot hold becomes "?" and is counted, so the caller can
// tell the user instead of losing it silently.

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace zadariv {

struct EncodedText {
    std::string bytes;
    int replaced = 0; // characters that became "?"
};

EncodedText encodeForEditor(const QString& text);
QString decodeFromEditor(std::string_view bytes);

// The Unicode character of every one- and two-byte code, decoded once on first use.
// Bytes that name no character show as U+FFFD.
class GlyphTable {
public:
    char32_t character(unsigned char lead, unsigned char trail) const;
    char32_t character(unsigned char single) const;

private:
    mutable std::vector<char32_t> codes_;
};

} // namespace zadariv
