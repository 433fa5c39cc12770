#pragma once
// Keeps the current box's file from being written over after another program changed
// it (an external editor, a sync tool, a second copy of this program started on the
// same folder). The file's identity is remembered when the box is loaded and after
// every save of ours; before a save it is compared with the disk, and when they differ
// the user decides: write over it, put the edits into an empty box of the same column,
// or stay on the box. With nobody to ask (logout, a signal) the edits go to the empty
// box, so that nothing on either side is lost.

#include "store/box_name.h"
#include "store/desktop_services.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace zadariv {

// What tells one version of a file from another without reading it.
struct FileIdentity {
    bool exists = false;
    std::int64_t modifiedNanoseconds = 0;
    std::uintmax_t size = 0;
    ino_t inode = 0;
    dev_t device = 0;

    static FileIdentity of(const std::filesystem::path& file);
    bool operator==(const FileIdentity&) const = default;
};

enum class DiskState {
    AsLoaded,  // nobody touched it, or only we did
    Changed,   // written, replaced or created by someone else
    Deleted,   // gone since it was loaded
};

// Where the editor's text goes when the box is left, closed or the session ends.
struct SaveTarget {
    enum class Kind {
        Here,       // the box's own file
        EmptyBox,   // file names the empty box that takes the edits instead
        Stay,       // the user cancelled: nothing is written, the box stays current
        NoRoom,     // every box of the document box is taken
    };
    Kind kind = Kind::Here;
    std::filesystem::path file;
};

// Whether a save may ask the user.
enum class Asking { User, Nobody };

class BoxFileGuard {
public:
    explicit BoxFileGuard(DesktopServices& desktop) : desktop_(desktop) {}

    // The current box is now file, as it is on disk (missing for a box not yet written).
    void remember(const std::filesystem::path& file);
    void forget() { file_.reset(); }
    const std::optional<std::filesystem::path>& file() const { return file_; }

    // Compares the file with what was remembered. A new time alone (a touch, the viewing
    // timer) is no change; a write within the file system's time step that keeps the
    // size is one all the same, so the content decides.
    DiskState state() const;

    // Where the edits of the current box go, asking the user when its file changed
    // behind the program's back. A box deleted on disk is simply written again.
    SaveTarget saveTarget(const std::filesystem::path& folder, Asking asking);

    static QString changedQuestion(const std::filesystem::path& file);
    static QString savedElsewhereMessage(const std::filesystem::path& file, const std::filesystem::path& elsewhere);

private:
    DesktopServices& desktop_;
    std::optional<std::filesystem::path> file_;
    FileIdentity loaded_;
    std::size_t loadedContent_ = 0;
};

// The first box of column (from row 1 down) that has no file, else the first one of the
// columns after it, then before it; nothing when the document box is full.
std::optional<BoxAddress> firstEmptyBox(const std::filesystem::path& folder, int column);

} // namespace zadariv
