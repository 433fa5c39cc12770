#pragma once
// Full-width ASCII in code page 932 text and its half-width counterpart. The table holds
// one double-byte character for each printable ASCII character, space to tilde; a
// writer types them with the input method and wants plain letters, digits and signs.
// Kana, kanji and every other character are left alone.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zadariv {

// The code page 932 codes (lead byte << 8 | trail byte) of the full-width characters,
// the k-th standing for ASCII 32 + k.
constexpr std::size_t fullWidthCount = 126 - 32 + 1;
const std::array<std::uint16_t, fullWidthCount>& fullWidthTable();

// Every full-width character of the table replaced by its ASCII character. The text is
// walked by characters, so a trail byte is never taken for the start of a character.
std::string toHalfWidth(std::string_view text);

} // namespace zadariv
