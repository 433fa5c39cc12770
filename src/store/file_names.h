#pragma once
// File names inside a folder are matched without regard to ASCII letter case, because
// document boxes come from a file system that ignores case: `b012.txt` is box B12 and
// `zadariv.INI` is `zadariv.ini`.

#include <filesystem>
#include <string_view>

namespace zadariv {

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The entry of folder whose name equals name ignoring case. An exact match wins; among
// several entries that differ only in case the byte-wise smallest name wins, so the
// choice is the same every time. Without a match: folder / name as given, which is
// also the name a new file gets.
std::filesystem::path resolveInFolder(const std::filesystem::path& folder, std::string_view name);

} // namespace zadariv
