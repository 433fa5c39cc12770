#pragma once
// Colours as the settings files store them: 0x00BBGGRR, or 0x80000000 + n for the
// desktop's system colour n (mapped to a palette role when drawn).

#include <cstdint>

namespace zadariv {

using Colour = std::uint32_t;

namespace colours {
inline constexpr Colour red = 0x0000FF;
inline constexpr Colour white = 0xFFFFFF;
inline constexpr Colour darkRed = 0x000080;

inline constexpr Colour systemFlag = 0x80000000;
inline constexpr Colour windowBackground = 0x80000005;
inline constexpr Colour windowText = 0x80000008;
inline constexpr Colour highlight = 0x8000000D;
inline constexpr Colour highlightText = 0x8000000E;
inline constexpr Colour greyText = 0x80000011;
inline constexpr Colour buttonHighlight = 0x80000014;
} // namespace colours

constexpr bool isSystemColour(Colour colour) { return (colour & colours::systemFlag) != 0; }
// n of a system colour 0x80000000 + n.
constexpr unsigned systemColourIndex(Colour colour) { return colour & ~colours::systemFlag; }

} // namespace zadariv
