// The box head reader on any text: the caption is one line of the text, the mark is
// the character after "!" that opens the first non-empty line, and reading a file in
// whatever pieces the system hands out gives the head of the whole text.
#include "fuzz_support.h"

#include "store/box_head.h"

#include <csignal>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The reader stops as soon as the caption is known and closes its end of the pipe.
const bool sigpipeIgnored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

zadariv::BoxHead headThroughPipe(std::string_view text, const std::vector<std::size_t>& pieces)
{
    int ends[2];
    FUZZ_CHECK(::pipe(ends) == 0);
    std::thread writer([&] {
        std::size_t at = 0;
        for (std::size_t i = 0; at < text.size(); ++i) {
            const std::size_t piece = std::min(pieces[i % pieces.size()], text.size() - at);
            const ssize_t written = ::write(ends[1], text.data() + at, piece);
            if (written <= 0)
                break; // the reader has what it needs and has gone
            at += static_cast<std::size_t>(written);
        }
        ::close(ends[1]);
    });
    const auto head = zadariv::readBoxHead(ends[0]);
    ::close(ends[0]);
    writer.join();
    FUZZ_CHECK(head.has_value());
    return *head;
}

std::string_view firstNonEmptyLine(std::string_view text)
{
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (end > start)
            return text.substr(start, end - start);
        start = end + 1;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)sigpipeIgnored;
    zadariv::fuzz::Input input(data, size);
    std::vector<std::size_t> pieces;
    for (int i = 0; i < 3; ++i)
        pieces.push_back(1 + input.byte() * 37u);
    const std::string_view text = input.rest();

    const zadariv::BoxHead head = zadariv::boxHeadOf(text);
    FUZZ_CHECK(head.caption.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(text.find(head.caption) != std::string_view::npos);
    const std::string_view first = firstNonEmptyLine(text);
    if (head.mark) {
        FUZZ_CHECK(first.size() >= 2 && first[0] == '!' && first[1] == *head.mark);
    } else if (first.size() >= 2 && first[0] == '!') {
        // Only a double-byte character after "!" is no mark.
        FUZZ_CHECK(static_cast<unsigned char>(first[1]) >= 0x81);
    }
    if (head.caption.empty())
        FUZZ_CHECK(first.empty() || first[0] == '!');

    FUZZ_CHECK(headThroughPipe(text, pieces) == head);
    return 0;
}
