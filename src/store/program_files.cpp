/*
 * Finds the program's data files: first in the folder holding the program file, then in
 * share/zadariv beside that folder's parent.
 */
#include "store/program_files.h"

#include <system_error>

namespace zadariv {

std::vector<std::filesystem::path> programDataFolders(const std::filesystem::path& programFile)
{
    const std::filesystem::path folder = programFile.parent_path();
    // A bare file name has no folder, so there is nowhere to look.
    if (folder.empty())
        return {};
    // /usr/bin/zadariv gives /usr/bin and /usr/share/zadariv.
    return {folder, (folder.parent_path() / "share" / "zadariv").lexically_normal()};
}

std::optional<std::filesystem::path> findProgramDataFile(const std::filesystem::path& programFile,
                                                         const std::filesystem::path& relativeName)
{
    // The first regular file found, in folder order, wins. An error while checking counts as not
    // found.
    for (const std::filesystem::path& folder : programDataFolders(programFile)) {
        const std::filesystem::path candidate = folder / relativeName;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

} // namespace zadariv
