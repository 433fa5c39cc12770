#pragma once
// The per-display-line attribute record and the per-character colour list.

#include <array>
#include <cstdint>
#include <vector>

namespace zadariv {

// 0x00BBGGRR, or 0x80000000 + n for the desktop's system colour n.
using Color = std::uint32_t;
constexpr Color clWindow = 0x80000005;
constexpr Color clWindowText = 0x80000008;

enum FontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// One record per display line. The field order and widths are those of the 20-byte
// record that the native file format stores; bytes 16-19 of that record (the colour
// list reference) are always written as zero, the list itself lives beside the record.
struct LineAttrRecord {
    Color fontColor = 0;
    Color background = 0;
    std::int16_t indent = 0;
    std::uint16_t reserved = 0;
    std::int16_t wrapPos = 0;
    std::uint8_t style = 0;
    std::uint8_t repaint = 0;

    bool operator==(const LineAttrRecord&) const = default;
};

constexpr std::size_t kLineAttrRecordSize = 20;
using LineAttrBytes = std::array<char, kLineAttrRecordSize>;

// Little-endian, as in the native file format.
LineAttrBytes toBytes(const LineAttrRecord& record);
LineAttrRecord lineAttrFromBytes(const char* bytes);

// A negative indent (possible only in a hand-made native file) counts as none.
inline int indentOf(const LineAttrRecord& record) { return record.indent > 0 ? record.indent : 0; }

// One entry per byte of a line; an inactive entry leaves the byte in the line's colours.
struct ColAttr {
    Color color = 0;
    std::uint8_t style = 0;
    std::uint8_t active = 0;
    bool operator==(const ColAttr&) const = default;
};
using TColAttrList = std::vector<ColAttr>;

// Colour ranges kept through edits; nothing ever adds one, so it is only ever empty.
struct TBlkAttrList {
    bool empty() const { return true; }
    void clear() {}
};

} // namespace zadariv
