#include "store/box_head.h"

#include <cstring>
#include <memory>

#include "store/cp932.h"
#include "store/file_error.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zadariv {

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The head of text if the text seen so far decides it. Without atEnd, a last line
// that has no line end yet may still grow, so it decides nothing.
std::optional<BoxHead> scanHead(std::string_view text, bool atEnd)
{
    BoxHead head;
    bool markLineSeen = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isLineEnd(text[end]))
            ++end;
        if (end == text.size() && !atEnd)
            return std::nullopt;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;

        const bool startsWithBang = line.front() == '!';
        const std::size_t secondLength = cp932::characterLength(line, 1);
        if (!markLineSeen) {
            markLineSeen = true;
            if (startsWithBang && secondLength == 1)
                head.mark = line[1];
        }
        if (startsWithBang && secondLength > 0) {
            if (1 + secondLength == line.size())
                continue; // a mark alone counts as an empty line
            head.caption.assign(line.substr(1 + secondLength));
        } else {
            head.caption.assign(line);
        }
        return head;
    }
    if (!atEnd)
        return std::nullopt;
    return head;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

BoxHead boxHeadOf(std::string_view text)
{
    return *scanHead(text, true);
}

BoxHead readBoxHead(const std::filesystem::path& file)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw FileError(file, std::error_code(errno, std::generic_category()));
    if (auto head = readBoxHead(fd.get()))
        return *head;
    throw FileError(file, std::error_code(errno, std::generic_category()));
}

std::optional<BoxHead> readBoxHead(int fd)
{
    // Most captions sit in the first few hundred bytes, so a buffer on the stack answers
    // for almost every box of a folder; a long first paragraph makes the buffer grow
    // geometrically, so rescanning stays linear overall.
    char small[2048];
    std::unique_ptr<char[]> large;
    char* data = small;
    std::size_t capacity = sizeof small;
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            const std::size_t grown = capacity * 2;
            auto next = std::make_unique_for_overwrite<char[]>(grown);
            std::memcpy(next.get(), data, used);
            large = std::move(next);
            data = large.get();
            capacity = grown;
        }
        const ssize_t got = ::read(fd, data + used, capacity - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        used += static_cast<std::size_t>(got);
        if (auto head = scanHead(std::string_view(data, used), got == 0))
            return head;
    }
}

} // namespace zadariv
