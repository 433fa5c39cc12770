#include "store/box_head.h"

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

// The caption bytes up to the limit, ending after a whole character.
std::string cappedCaption(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = cp932::characterLength(text, end);
        if (end + length > kCaptionLimit)
            break;
        end += length;
    }
    return std::string(text.substr(0, end));
}

// The start of a line decides the head once it holds a mark ("!" and a double-byte
// character), the longest caption and one more character to show where that ends.
constexpr std::size_t kDecidingLength = 1 + 2 + kCaptionLimit + 2;

// Takes the text line by line until a line gives the caption.
class HeadScanner {
public:
    // A whole line, without its line end. True when it decides the head.
    bool takeLine(std::string_view line)
    {
        if (line.empty())
            return false;
        const bool startsWithBang = line.front() == '!';
        const std::size_t secondLength = cp932::characterLength(line, 1);
        if (!markLineSeen_) {
            markLineSeen_ = true;
            if (startsWithBang && secondLength == 1)
                head_.mark = line[1];
        }
        if (startsWithBang && secondLength > 0) {
            if (1 + secondLength == line.size())
                return false; // a mark alone counts as an empty line
            head_.caption = cappedCaption(line.substr(1 + secondLength));
        } else {
            head_.caption = cappedCaption(line);
        }
        return true;
    }

    // The start of a line whose end has not been read yet. True when it is long
    // enough to decide the head without the rest.
    bool takeLineStart(std::string_view start) { return start.size() >= kDecidingLength && takeLine(start); }

    const BoxHead& head() const { return head_; }

private:
    BoxHead head_;
    bool markLineSeen_ = false;
};

// Feeds the whole lines of text to the scanner and returns where the unfinished last
// line starts; nothing when a line decided the head.
std::optional<std::size_t> takeWholeLines(HeadScanner& scanner, std::string_view text)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isLineEnd(text[i]))
            continue;
        if (scanner.takeLine(text.substr(start, i - start)))
            return std::nullopt;
        start = i + 1;
    }
    return start;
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
    HeadScanner scanner;
    if (const auto rest = takeWholeLines(scanner, text))
        scanner.takeLine(text.substr(*rest));
    return scanner.head();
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
    // Whole lines are dropped once taken, so the buffer holds at most the unfinished
    // line's deciding start and one read.
    HeadScanner scanner;
    char chunk[4096];
    std::string pending;
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0) {
            scanner.takeLine(pending);
            return scanner.head();
        }
        pending.append(chunk, static_cast<std::size_t>(got));
        const auto rest = takeWholeLines(scanner, pending);
        if (!rest)
            return scanner.head();
        pending.erase(0, *rest);
        if (scanner.takeLineStart(pending))
            return scanner.head();
    }
}

} // namespace zadariv
