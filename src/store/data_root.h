#pragma once
// Where the program keeps its files: the command line, the default data root and the
// folders made at start. Everything the program writes lies inside the data root.

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zadariv {

struct CommandLine {
    // The folder argument as typed; empty when none was given.
    std::string folder;
    // `-r` (any case) as the first or second argument: viewing only.
    bool referenceMode = false;
    // Only a start without a first argument takes the single-instance lock.
    bool singleInstance = true;
};

// arguments: what follows the program name. The first argument names the folder
// unless it is `-r`; then the second does.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// folder with a trailing '/'.
std::filesystem::path withTrailingSlash(const std::filesystem::path& folder);

// A path as the user reads it in a message (the file system's bytes as local text).
QString pathText(const std::filesystem::path& path);

// The running program's file (from /proc/self/exe; empty if unavailable).
std::filesystem::path programFile();

// The data root when the command line names none: the program's own folder if a
// `zadariv.ini` lies there (portable use), else `$XDG_DATA_HOME/zadariv/`, else
// `<home>/.local/share/zadariv/`. Ends with '/'.
std::filesystem::path defaultDataRoot(const std::filesystem::path& programFolder, const std::string& xdgDataHome,
                                      const std::string& home);
// The same, with XDG_DATA_HOME and HOME from the environment.
std::filesystem::path defaultDataRoot(const std::filesystem::path& programFolder);

// The key of the single-instance lock: the program file's name in lower case, cut to
// 7 characters, then "_hPrevInst" (`ab.exe` → `ab.exe_hPrevInst`).
QString instanceName(const std::filesystem::path& programFile);

struct StartFolders {
    std::filesystem::path dataRoot;    // ends with '/'
    std::filesystem::path memoFolder;  // `<data root>memo/`, the document box until the settings say otherwise
    std::filesystem::path workFolder;  // `<data root>work/`, the transfer files
};

struct StartResult {
    std::optional<StartFolders> folders;
    // Why the program cannot start, when folders is empty.
    QString error;
    // Something the user should hear about although the start goes on.
    QString warning;
};

// Finds the data root and makes what is missing: the data root itself, `memo/` (and
// then `SG`/`memopath` in zadariv.ini), `work/`. Names are matched without regard to
// case, so an existing `Memo` folder is used as it is.
StartResult prepareStartFolders(const CommandLine& commandLine, const std::filesystem::path& defaultRoot);

} // namespace zadariv
