#include "store/text_file_test.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zadariv {

namespace {

bool isForbiddenControl(unsigned char byte)
{
    switch (byte) {
    case 9:  // tab
    case 10: // line feed
    case 12: // form feed
    case 13: // carriage return
    case 26: // the old end-of-file mark, still found at the end of many texts
        return false;
    default:
        return byte < 32;
    }
}

} // namespace

bool looksLikeText(std::string_view head)
{
    head = head.substr(0, textFileTestLength);
    for (const char c : head) {
        if (isForbiddenControl(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool isTextFile(const std::filesystem::path& file)
{
    // O_NONBLOCK keeps a FIFO or device from hanging the drop; only regular files count.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    bool text = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char head[textFileTestLength];
        std::size_t used = 0;
        bool failed = false;
        while (used < sizeof head) {
            const ssize_t got = ::read(fd, head + used, sizeof head - used);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            used += static_cast<std::size_t>(got);
        }
        text = !failed && looksLikeText(std::string_view(head, used));
    }
    ::close(fd);
    return text;
}

} // namespace zadariv
