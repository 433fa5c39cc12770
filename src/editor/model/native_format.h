#pragma once
// The editor's own file format: a 268-byte header (total size, attribute block offset,
// line count, 256 reserved bytes; little-endian), every display line followed by LF,
// then one 20-byte attribute record per line.

#include "editor/model/line_attr.h"

#include <string>
#include <string_view>
#include <vector>

namespace zadariv {

constexpr std::size_t kNativeHeaderSize = 268;

struct StoredLine {
    std::string text; // code page 932 bytes; a hard line ends with CR
    LineAttrRecord attr;
};

// Lines and records read back from a native file. A file whose header disagrees with
// its size gives no lines; a line count or attribute offset beyond the file reads only
// what is there, and lines without a record get an all-zero one.
std::vector<StoredLine> readNative(std::string_view file, int& widest);

} // namespace zadariv
