#pragma once
// The four file moves every box, column and block operation is made of. Each answers
// with a flag instead of throwing, because the operations decide for themselves whether
// a failed step stops them or is skipped. The file layer's promises hold for all four:
// a copy never leaves a half-written target, a rename never replaces a file, and a
// protected file is never written, renamed over or removed.

#include "store/box_files.h"
#include "store/desktop_services.h"

#include <filesystem>

namespace zadariv {

class FilePrimitives {
public:
    explicit FilePrimitives(DesktopServices& desktop) : desktop_(desktop) {}

    // Replaces (or creates) target with source's bytes. Refuses to copy a file onto
    // itself with a message; a missing source leaves target as it was.
    bool copy(const std::filesystem::path& source, const std::filesystem::path& target,
              Durability durability = Durability::Synced);
    // Adds source's bytes and two line ends at the end of target.
    bool append(const std::filesystem::path& source, const std::filesystem::path& target);
    // Fails, changing nothing, when to exists.
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // A rename that also crosses file systems (the work folder may lie on another
    // disk than the document box): there the file is copied and then removed.
    bool move(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a file that is a copy kept elsewhere (the transfer files).
    bool remove(const std::filesystem::path& file);
    // Removes a box the user may want back: into the desktop's trash where there is
    // one, else deleted. Refused for a protected box.
    bool discard(const std::filesystem::path& file);

private:
    bool sameFile(const std::filesystem::path& source, const std::filesystem::path& target);

    DesktopServices& desktop_;
};

} // namespace zadariv
