/*
 * Reads the native file: a header whose first word must equal the file size, then LF-terminated
 * lines, then one 20-byte attribute record per line at the offset the header gives. Reading stops
 * at the header's count or at the last LF. A record that would run past the end of the file leaves
 * that line's attributes at their defaults.
 */
#include "editor/model/native_format.h"

#include <algorithm>
#include <cstdint>

namespace zadariv {
namespace {

std::uint32_t get32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Little-endian: bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

std::vector<StoredLine> readNative(std::string_view file, int& widest)
{
    std::vector<StoredLine> lines;
    // A short file or a size mismatch yields no lines, and widest is left unchanged.
    if (file.size() < kNativeHeaderSize || get32(file, 0) != file.size())
        return lines;
    const std::uint64_t attrOffset = get32(file, 4);
    const std::uint64_t count = get32(file, 8);

    std::size_t at = kNativeHeaderSize;
    while (lines.size() < count) {
        const std::size_t lf = file.find('\n', at);
        if (lf == std::string_view::npos)
            break;
        StoredLine line;
        line.text.assign(file.substr(at, lf - at));
        // widest becomes at least the longest text + 2. The cap keeps the int conversion and the
        // +2 from overflowing.
        widest = std::max(widest, static_cast<int>(std::min<std::size_t>(line.text.size(), 0x7FFFFFF0)) + 2);
        lines.push_back(std::move(line));
        at = lf + 1;
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Computed in 64 bits so that offset plus k * 20 cannot wrap.
        const std::uint64_t recordAt = attrOffset + k * kLineAttrRecordSize;
        if (recordAt + kLineAttrRecordSize <= file.size())
            lines[k].attr = lineAttrFromBytes(file.data() + recordAt);
    }
    return lines;
}

} // namespace zadariv
