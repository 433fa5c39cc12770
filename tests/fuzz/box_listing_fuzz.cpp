// The box listing over a folder of hostile entries: names of any bytes and case, files
// that resemble box names, folders, FIFOs, dangling and looping links, links to folders,
// unreadable and protected files. The listing must agree with a plain reading of the
// folder: every regular file with a box name is listed under its address, case twins
// resolve to the same name every time, the highest row counts every box-like name, and
// the heads read in the same pass are those of the files' texts.
#include "fuzz_support.h"

#include "store/box_head.h"
#include "store/box_listing.h"
#include "store/box_name.h"
#include "store/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zadariv::BoxAddress;

const fs::path& folder()
{
    static const fs::path path = [] {
        const char* temporary = std::getenv("TMPDIR");
        std::string name = std::string(temporary && *temporary ? temporary : "/tmp") + "/zadariv-fuzz-listing-XXXXXX";
        FUZZ_CHECK(::mkdtemp(name.data()) != nullptr);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(folder(), ignored);
        });
        return fs::path(name);
    }();
    return path;
}

void emptyFolder()
{
    for (const auto& entry : fs::directory_iterator(folder())) {
        ::chmod(entry.path().c_str(), 0700); // a folder entry made unreadable by a case
        fs::remove_all(entry.path());
    }
}

// Names near the box pattern most of the time, any bytes the rest.
std::string nameFrom(zadariv::fuzz::Input& input)
{
    static constexpr std::string_view letters = "ABZabz[@0";
    static constexpr std::string_view digits = "0019x ";
    static constexpr std::string_view endings[] = {".txt", ".TXT", ".Txt", ".tx", ".txt~", ".txt.txt", ""};
    const std::uint8_t form = input.byte();
    std::string name;
    if (form < 0xC0) {
        name += letters[form % letters.size()];
        const int digitCount = 1 + (form >> 4) % 4;
        for (int i = 0; i < digitCount; ++i)
            name += digits[input.byte() % digits.size()];
        name += endings[(form >> 2) % std::size(endings)];
    } else {
        name = input.string(12);
    }
    for (char& c : name) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    if (name.empty() || name == "." || name == "..")
        name = "x";
    return name;
}

void makeEntry(zadariv::fuzz::Input& input)
{
    const std::uint8_t kind = input.byte() % 9;
    const fs::path path = folder() / nameFrom(input);
    const std::string content = input.string(64);
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0)
        return; // the same name twice: the first one stays
    switch (kind) {
    case 0:
    case 1:
    case 2: { // a plain file (the common case), then a protected one, then one nobody may read
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        FUZZ_CHECK(fd >= 0);
        FUZZ_CHECK(::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()));
        ::close(fd);
        if (kind == 1)
            ::chmod(path.c_str(), 0444);
        if (kind == 2)
            ::chmod(path.c_str(), 0);
        break;
    }
    case 3:
        ::mkdir(path.c_str(), 0700);
        break;
    case 4:
        ::mkfifo(path.c_str(), 0600);
        break;
    case 5: // a link to whatever another entry is or will be
        ::symlink(nameFrom(input).c_str(), path.c_str());
        break;
    case 6:
        ::symlink(path.filename().c_str(), path.c_str()); // a loop
        break;
    case 7:
        ::symlink("/", path.c_str());
        break;
    case 8:
        ::symlink("/dev/null", path.c_str());
        break;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Expected {
    std::map<BoxAddress, std::vector<std::string>> twins; // every regular file named as a box
    int highestRow = 0;
};

// A plain reading of the folder, entry by entry, following links as opening would.
Expected readFolder()
{
    Expected expected;
    DIR* dir = ::opendir(folder().c_str());
    FUZZ_CHECK(dir != nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (::stat((folder() / name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (name.size() < 4 || !zadariv::equalsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".txt"))
            continue;
        const BoxAddress address = zadariv::addressOfName(name);
        if (!address.isBox())
            continue;
        expected.highestRow = std::max(expected.highestRow, address.row);
        if (name.size() == 8 && isDigit(name[1]) && isDigit(name[2]) && isDigit(name[3]))
            expected.twins[address].push_back(name);
    }
    ::closedir(dir);
    return expected;
}

// The exact name the program writes wins, else the byte-wise smallest.
std::string chosenTwin(BoxAddress address, std::vector<std::string> names)
{
    const std::string exact = zadariv::boxFileName(address);
    for (const std::string& name : names)
        if (name == exact)
            return name;
    return *std::min_element(names.begin(), names.end());
}

std::optional<std::string> readable(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[256];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zadariv::fuzz::Input input(data, size);
    emptyFolder();
    for (int count = input.byte() % 17; count > 0; --count)
        makeEntry(input);

    const Expected expected = readFolder();
    const auto plain = zadariv::BoxListing::scan(folder());
    const auto withHeads = zadariv::BoxListing::scan(folder(), zadariv::ListingHeads::Read);

    FUZZ_CHECK(plain.highestRow() == expected.highestRow);
    FUZZ_CHECK(withHeads.highestRow() == expected.highestRow);
    FUZZ_CHECK(plain.boxes().size() == expected.twins.size());
    FUZZ_CHECK(withHeads.boxes().size() == expected.twins.size());

    std::size_t index = 0;
    for (const auto& [address, names] : expected.twins) {
        const zadariv::ListedBox& box = plain.boxes()[index];
        const zadariv::ListedBox& headed = withHeads.boxes()[index];
        ++index;
        FUZZ_CHECK(box.address == address && headed.address == address);
        const std::string name = chosenTwin(address, names);
        FUZZ_CHECK(box.path == folder() / name);
        FUZZ_CHECK(headed.path == box.path);
        FUZZ_CHECK(plain.find(address) == &box);
        FUZZ_CHECK(!box.head.has_value());

        struct stat info {};
        FUZZ_CHECK(::stat(box.path.c_str(), &info) == 0);
        FUZZ_CHECK(box.info.size == static_cast<std::uintmax_t>(info.st_size));
        FUZZ_CHECK(box.info.isProtected == ((info.st_mode & 0222) == 0));
        FUZZ_CHECK(headed.info.size == box.info.size);
        // Root reads a file without permission bits; anyone else gets no head for it.
        if (const auto text = readable(box.path))
            FUZZ_CHECK(headed.head == zadariv::boxHeadOf(*text));
        else
            FUZZ_CHECK(!headed.head.has_value());
    }
    for (int column = 1; column <= BoxAddress::columnCount; ++column)
        if (!expected.twins.contains({column, 1}))
            FUZZ_CHECK(plain.find({column, 1}) == nullptr);
    return 0;
}
