#pragma once
// The file layer under every box operation. It keeps three promises the desktop file
// system does not make by itself:
// - a protected file (no write permission bit at all) is never written, truncated,
//   appended to, touched or deleted by the program, even when it runs as root;
// - a rename never replaces a file that already exists under the new name;
// - a save never leaves a truncated or half-written file: the new content goes to a
//   temporary file in the same folder that replaces the old one only when complete.
// Failures throw FileError carrying the system's error (EACCES for a protected file).

#include "store/box_name.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zadariv {

using FileTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

struct FileInfo {
    std::uintmax_t size = 0;
    FileTime modified;
    bool isProtected = false;
};

// The file of a box in folder, found without regard to case; a box that has no file
// yet gets the upper-case name (`B012.txt`).
std::filesystem::path boxFilePath(const std::filesystem::path& folder, BoxAddress address);

// A regular file (or a link to one) exists at file.
bool fileExists(const std::filesystem::path& file);
// Nothing when there is no regular file at file; FileError when it cannot be examined.
std::optional<FileInfo> fileInfo(const std::filesystem::path& file);
std::uintmax_t fileSize(const std::filesystem::path& file);

// No write permission bit is set. A missing file is not protected.
bool isProtected(const std::filesystem::path& file);
// Clears every write permission bit.
void protectFile(const std::filesystem::path& file);
// Gives the owner write permission back.
void unprotectFile(const std::filesystem::path& file);
// Throws FileError(EACCES) for a protected file; used before any change of a file.
void ensureNotProtected(const std::filesystem::path& file);

FileTime modificationTime(const std::filesystem::path& file);
// Refused for a protected file, as any other change of it.
void setModificationTime(const std::filesystem::path& file, FileTime time);

// Removes a file; refused for a protected one.
void deleteFile(const std::filesystem::path& file);

// Moves from to to; fails with EEXIST and changes nothing when to exists.
void renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// The same through a hard link and an unlink, for file systems that do not know the
// no-replace flag of rename (renameWithoutReplacing falls back to it by itself).
void renameWithoutReplacingByLink(const std::filesystem::path& from, const std::filesystem::path& to);

std::string readFile(const std::filesystem::path& file);

// Replaces file's content with bytes, or creates the file. The old file's permissions
// (and owner, when run as root) are kept. On any failure the old content stays as it
// was, no temporary file is left behind, and FileError is thrown.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Whether name is that of a save's temporary file: the hidden name writeFileAtomically
// gives the new content beside its target until it replaces the target.
bool isTemporarySaveName(std::string_view name);

// Removes the temporary files that saves killed before their end left in folder, and
// returns how many. A save holds a lock on its temporary file while it runs, so one
// that another running copy of the program is writing stays. Nothing is reported: a
// file that cannot be removed is tried again at the next opening.
int removeStaleTemporaryFiles(const std::filesystem::path& folder);

// Adds bytes at the end of file, creating it if missing. A failed append cuts the file
// back to its old length.
void appendToFile(const std::filesystem::path& file, std::string_view bytes);

// Whether a write waits until the data is on the disk. Synced costs about 10 ms per
// file; transfer copies made by the hundred may do without (they stay atomic: a crash
// leaves the old file or the new one, at worst an empty new one).
enum class Durability { Synced, Unsynced };

void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, Durability durability);

// Writes a copy of source's bytes to target as writeFileAtomically does.
void copyFile(const std::filesystem::path& source, const std::filesystem::path& target,
              Durability durability = Durability::Synced);

// The system calls a save writes through. Tests substitute them to make the disk fill
// up at a chosen moment; the program always uses the real ones.
struct SaveSystemCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;

    static SaveSystemCalls real();
};

void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, const SaveSystemCalls& calls,
                         Durability durability = Durability::Synced);
void appendToFile(const std::filesystem::path& file, std::string_view bytes, const SaveSystemCalls& calls);

} // namespace zadariv
