#pragma once
// Whether a dropped file is plain text worth importing: its first 257 bytes hold no
// control code other than tab, line feed, form feed, carriage return and 0x1A.

#include <filesystem>
#include <string_view>

namespace zadariv {

// How many bytes from the start of a file the test looks at.
inline constexpr std::size_t textFileTestLength = 257;

// The test on bytes in memory (only the first textFileTestLength are looked at).
bool looksLikeText(std::string_view head);

// A file that does not exist, is not a regular file or cannot be read is not text.
bool isTextFile(const std::filesystem::path& file);

} // namespace zadariv
