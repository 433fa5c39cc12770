#pragma once
// Files that ship with the program rather than with the user's data: the help and the
// optional load sound. A build tree and a portable copy keep them beside the
// executable; an installed program finds them in `<prefix>/share/zadariv/`.

#include <filesystem>
#include <optional>
#include <vector>

namespace zadariv {

// The folders searched, in order: the executable's own folder, then the installed
// data folder relative to it (`<prefix>/bin/` → `<prefix>/share/zadariv/`).
std::vector<std::filesystem::path> programDataFolders(const std::filesystem::path& programFile);

// The first regular file named relativeName in those folders.
std::optional<std::filesystem::path> findProgramDataFile(const std::filesystem::path& programFile,
                                                         const std::filesystem::path& relativeName);

// The help's start page.
inline const std::filesystem::path helpIndexName = "help/index.html";

} // namespace zadariv
