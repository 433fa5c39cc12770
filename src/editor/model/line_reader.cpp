#include "editor/model/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zadariv {
namespace {

// The first byte from scan on that is CR, LF or NUL, or end. Eight bytes are tested at once
// for any byte below 14; text is mostly far above that, so most words are passed whole.
std::size_t findLineEnd(const char* data, std::size_t scan, std::size_t end)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    while (scan + 8 <= end) {
        std::uint64_t word;
        std::memcpy(&word, data + scan, 8);
        if (((word - ones * 14) & ~word & highs) != 0)
            break;
        scan += 8;
    }
    for (; scan < end; ++scan) {
        const auto byte = static_cast<unsigned char>(data[scan]);
        if (byte <= 13 && (byte == '\r' || byte == '\n' || byte == 0))
            break;
    }
    return scan;
}

} // namespace

WindowLineReader::WindowLineReader(std::istream& in) : in_(in), buffer_(kWindow) {}

bool WindowLineReader::refill()
{
    if (in_.eof())
        return false;
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (in_.bad())
        throw std::ios_base::failure("read error");
    pos_ = 0;
    end_ = static_cast<std::size_t>(in_.gcount());
    return end_ > 0;
}

// The next byte without taking it, or -1 at the end of the stream.
int WindowLineReader::peek()
{
    if (pos_ == end_ && !refill())
        return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
}

bool WindowLineReader::next(std::string& line)
{
    line.clear();
    if (ended_)
        return false;
    for (;;) {
        if (pos_ == end_ && !refill()) {
            ended_ = true;
            return !line.empty();
        }
        const char* data = buffer_.data();
        const std::size_t room = kWindow - line.size();
        const std::size_t limit = end_ - pos_ > room ? pos_ + room : end_;
        const std::size_t scan = findLineEnd(data, pos_, limit);
        line.append(data + pos_, scan - pos_);
        pos_ = scan;
        if (scan == limit) {
            if (line.size() >= kWindow)
                return true; // a piece of an overlong line
            continue;
        }
        const char end = data[pos_++];
        if (end == '\0') {
            ended_ = true;
            return !line.empty();
        }
        line.push_back('\r');
        const int partner = end == '\r' ? '\n' : '\r';
        if (peek() == partner)
            ++pos_;
        return true;
    }
}

std::optional<std::size_t> WindowLineReader::countLines(std::istream& in, std::size_t cutWidth, std::size_t* cutLines)
{
    // A cut at the wrap position makes pieces a little shorter than it.
    const std::size_t piece = cutWidth > 8 ? cutWidth - 4 : std::max<std::size_t>(cutWidth, 1);
    std::size_t added = 0;
    const auto cut = [&](std::size_t lineLength) {
        if (cutWidth > 0 && lineLength > cutWidth)
            added += (lineLength - 1) / piece;
    };
    const std::istream::pos_type start = in.tellg();
    if (start == std::istream::pos_type(-1))
        return std::nullopt;
    std::vector<char> buffer(kWindow);
    std::size_t lines = 0;
    std::size_t length = 0; // of the line being read, as next() cuts it
    char pairOf = 0;         // a line end just taken whose partner would be skipped
    bool ended = false;
    while (!ended && (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())), in.gcount() > 0)) {
        const char* data = buffer.data();
        const std::size_t size = static_cast<std::size_t>(in.gcount());
        std::size_t pos = 0;
        if (pairOf && data[0] == pairOf)
            pos = 1;
        pairOf = 0;
        while (pos < size) {
            const std::size_t scan = findLineEnd(data, pos, size);
            length += scan - pos;
            for (std::size_t n = length / kWindow; n > 0; --n)
                cut(kWindow);
            lines += length / kWindow; // pieces of an overlong line
            length %= kWindow;
            if (scan == size)
                break;
            const char end = data[scan];
            if (end == '\0') {
                ended = true;
                break;
            }
            ++lines;
            cut(length + 1);
            length = 0;
            const char partner = end == '\r' ? '\n' : '\r';
            pos = scan + 1;
            if (pos == size)
                pairOf = partner;
            else if (data[pos] == partner)
                ++pos;
        }
    }
    if (length > 0) {
        ++lines;
        cut(length);
    }
    if (cutLines)
        *cutLines = added;
    in.clear();
    in.seekg(start);
    if (!in)
        return std::nullopt;
    return lines;
}

} // namespace zadariv
