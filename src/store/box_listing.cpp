/*
 * Lists a folder's box files in one readdir pass, keeping one candidate per box address in a fixed
 * slot vector indexed by address, then copies the found slots into boxes_ in slot order. The
 * entry's name decides whether it is a box file at all. When heads are wanted, the stat data comes
 * from fstat on the opened file; otherwise it comes from fstatat, and only when the directory
 * entry type cannot already rule out a non-regular file. find relies on the column-then-row order
 * this leaves in boxes_.
 */
#include "store/box_listing.h"

#include "store/file_error.h"
#include "store/file_names.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zadariv {

namespace {

bool endsWithTxt(std::string_view name)
{
    // The size test keeps substr in range for names shorter than four bytes.
    return name.size() >= 4 && equalsIgnoringCase(name.substr(name.size() - 4), ".txt");
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// `B012.txt` exactly as the program names a new box.
bool isUpperCaseName(std::string_view boxName)
{
    // Precondition: boxName has at least four bytes, or substr throws; scan only calls it on
    // eight-byte names. The digits are not checked here.
    return boxName.front() >= 'A' && boxName.front() <= 'Z' && boxName.substr(4) == ".txt";
}

std::size_t slotOf(BoxAddress address)
{
    // Column-major slot for a box address. For example, B012 gives (2 − 1) × 999 + (12 − 1) =
    // 1010, and the loop at the end of scan turns 1010 back into column 1010 / 999 + 1 = 2, row
    // 1010 % 999 + 1 = 12.
    return static_cast<std::size_t>((address.column - 1) * BoxAddress::rowCount + (address.row - 1));
}

class Directory {
public:
    explicit Directory(DIR* dir) : dir_(dir) {}
    ~Directory()
    {
        if (dir_)
            ::closedir(dir_);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

FileTime toFileTime(const struct timespec& time)
{
    return FileTime(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

} // namespace

BoxListing BoxListing::scan(const std::filesystem::path& folder, ListingHeads heads)
{
    Directory dir(::opendir(folder.c_str()));
    if (!dir.get())
        throw FileError(folder, std::error_code(errno, std::generic_category()));
    // The descriptor belongs to the DIR stream and closes with it; openat and fstatat resolve
    // entry names relative to it.
    const int dirFd = ::dirfd(dir.get());

    struct Candidate {
        bool found = false;
        std::string name;
        FileInfo info;
        std::optional<BoxHead> head;
    };
    // One slot per box, in address order: no hashing and no sorting afterwards.
    std::vector<Candidate> chosen(static_cast<std::size_t>(BoxAddress::columnCount * BoxAddress::rowCount));
    BoxListing listing;

    for (;;) {
        // readdir returns null both at the end and on error, so errno is cleared first and only a
        // non-zero errno afterwards means failure.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw FileError(folder, std::error_code(errno, std::generic_category()));
            break;
        }
        const std::string_view name = entry->d_name;
        // DT_UNKNOWN entries and symbolic links pass here and are sorted out by the stat calls
        // below.
        if (entry->d_type == DT_DIR || !endsWithTxt(name))
            continue;
        const BoxAddress address = addressOfName(name);
        if (!address.isBox())
            continue;

        // Only the names the program itself would give, in any case, are the box's file:
        // the letter, three digits, `.txt`.
        const bool isBoxFile = name.size() == 8 && isDigit(name[1]) && isDigit(name[2]) && isDigit(name[3]);
        struct stat info {};
        std::optional<BoxHead> head;
        if (isBoxFile && heads == ListingHeads::Read) {
            // Opening first and asking the open file saves a second name lookup.
            const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd >= 0) {
                const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
                if (regular)
                    head = readBoxHead(fd); // unreadable: listed all the same, the grid says so
                ::close(fd);
                if (!regular)
                    continue;
            } else if (::fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) {
                continue;
            }
        } else {
            // A FIFO, socket or device named like a box is no box and sizes nothing.
            const bool needsStat = isBoxFile || entry->d_type != DT_REG;
            if (needsStat && (::fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)))
                continue; // vanished meanwhile, a dangling link or a folder
        }
        // Every regular file with a box-like name counts here, so `A1000.txt` (row 100) raises
        // highestRow without becoming a listed box.
        listing.highestRow_ = std::max(listing.highestRow_, address.row);
        if (!isBoxFile)
            continue;

        Candidate& candidate = chosen[slotOf(address)];
        // An upper-case name, once chosen, is never replaced; otherwise the byte-wise smaller name
        // wins, so `B012.TXT` beats `b012.txt` because 'B' sorts before 'b'.
        const bool better = !candidate.found || (isUpperCaseName(name) && !isUpperCaseName(candidate.name))
                            || (!isUpperCaseName(candidate.name) && name < candidate.name);
        if (better) {
            candidate.found = true;
            candidate.name = name;
            candidate.info = FileInfo{static_cast<std::uintmax_t>(info.st_size), toFileTime(info.st_mtim),
                                      (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0};
            candidate.head = std::move(head);
        }
    }

    std::string prefix = folder.native();
    // Keeps the folder and the file name from being joined without a separator.
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    for (std::size_t slot = 0; slot < chosen.size(); ++slot) {
        Candidate& candidate = chosen[slot];
        if (!candidate.found)
            continue;
        const BoxAddress address{static_cast<int>(slot) / BoxAddress::rowCount + 1,
                                 static_cast<int>(slot) % BoxAddress::rowCount + 1};
        listing.boxes_.push_back({address, std::filesystem::path(prefix + candidate.name), candidate.info,
                                  std::move(candidate.head)});
    }
    return listing;
}

const ListedBox* BoxListing::find(BoxAddress address) const
{
    const auto it = std::lower_bound(boxes_.begin(), boxes_.end(), address,
                                     [](const ListedBox& box, BoxAddress wanted) { return box.address < wanted; });
    return (it != boxes_.end() && it->address == address) ? &*it : nullptr;
}

} // namespace zadariv
