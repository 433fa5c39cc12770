#include "store/box_listing.h"

#include "store/file_error.h"
#include "store/file_names.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unordered_map>

namespace zadariv {

namespace {

bool endsWithTxt(std::string_view name)
{
    return name.size() >= 4 && equalsIgnoringCase(name.substr(name.size() - 4), ".txt");
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// `B012.txt` exactly as the program names a new box.
bool isUpperCaseName(std::string_view boxName)
{
    return boxName.front() >= 'A' && boxName.front() <= 'Z' && boxName.substr(4) == ".txt";
}

int addressKey(BoxAddress address)
{
    return address.column * 1000 + address.row;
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

BoxListing BoxListing::scan(const std::filesystem::path& folder)
{
    Directory dir(::opendir(folder.c_str()));
    if (!dir.get())
        throw FileError(folder, std::error_code(errno, std::generic_category()));
    const int dirFd = ::dirfd(dir.get());

    struct Candidate {
        std::string name;
        FileInfo info;
    };
    std::unordered_map<int, Candidate> chosen;
    BoxListing listing;

    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw FileError(folder, std::error_code(errno, std::generic_category()));
            break;
        }
        const std::string_view name = entry->d_name;
        if (entry->d_type == DT_DIR || !endsWithTxt(name))
            continue;
        const BoxAddress address = addressOfName(name);
        if (!address.isBox())
            continue;

        // Only the names the program itself would give, in any case, are the box's file:
        // the letter, three digits, `.txt`.
        const bool isBoxFile = name.size() == 8 && isDigit(name[1]) && isDigit(name[2]) && isDigit(name[3]);
        struct stat info {};
        const bool needsStat = isBoxFile || entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK;
        if (needsStat && (::fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)))
            continue; // vanished meanwhile, a dangling link or a folder
        listing.highestRow_ = std::max(listing.highestRow_, address.row);
        if (!isBoxFile)
            continue;

        auto [it, inserted] = chosen.try_emplace(addressKey(address));
        Candidate& candidate = it->second;
        const bool better = inserted || (isUpperCaseName(name) && !isUpperCaseName(candidate.name))
                            || (!isUpperCaseName(candidate.name) && name < candidate.name);
        if (better) {
            candidate.name = name;
            candidate.info = FileInfo{static_cast<std::uintmax_t>(info.st_size), toFileTime(info.st_mtim),
                                      (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0};
        }
    }

    listing.boxes_.reserve(chosen.size());
    for (auto& [key, candidate] : chosen)
        listing.boxes_.push_back({BoxAddress{key / 1000, key % 1000}, folder / candidate.name, candidate.info});
    std::sort(listing.boxes_.begin(), listing.boxes_.end(),
              [](const ListedBox& a, const ListedBox& b) { return a.address < b.address; });
    return listing;
}

const ListedBox* BoxListing::find(BoxAddress address) const
{
    const auto it = std::lower_bound(boxes_.begin(), boxes_.end(), address,
                                     [](const ListedBox& box, BoxAddress wanted) { return box.address < wanted; });
    return (it != boxes_.end() && it->address == address) ? &*it : nullptr;
}

} // namespace zadariv
