#pragma once
// Byte classes of code page 932 (Shift-JIS) text. Box text is kept as these bytes;
// whether a byte is a lead or a trail byte depends on everything before it, so a class
// is always decided by scanning from the start of the string.

#include <cstddef>
#include <string_view>

namespace zadariv::cp932 {

constexpr bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool isLeadByte(char byte) { return isLeadByte(static_cast<unsigned char>(byte)); }

// Half-width katakana and their punctuation: one byte, one cell.
constexpr bool isHalfWidthKana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

constexpr bool isHalfWidthKana(char byte) { return isHalfWidthKana(static_cast<unsigned char>(byte)); }

enum class ByteClass { Single, Lead, Trail };

// The class of text[index], scanning from the start of text. A lead byte in the last
// position has no trail and counts as Lead all the same; callers that step over
// characters use characterLength, which never runs past the end.
ByteClass byteClassAt(std::string_view text, std::size_t index);

// Bytes taken by the character starting at index (assumed to be a character start):
// 2 for a lead byte followed by another byte, else 1; 0 at or past the end.
constexpr std::size_t characterLength(std::string_view text, std::size_t index)
{
    if (index >= text.size())
        return 0;
    return (isLeadByte(text[index]) && index + 1 < text.size()) ? 2 : 1;
}

// The start of the character that holds text[index] (index itself unless it is a trail).
std::size_t characterStart(std::string_view text, std::size_t index);

} // namespace zadariv::cp932
