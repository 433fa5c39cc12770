#include "editor/model/line_reader.h"

namespace zadariv {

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
        std::size_t scan = pos_;
        const std::size_t room = kWindow - line.size();
        const std::size_t limit = end_ - pos_ > room ? pos_ + room : end_;
        while (scan < limit) {
            const auto byte = static_cast<unsigned char>(data[scan]);
            if (byte <= 13 && (byte == '\r' || byte == '\n' || byte == 0))
                break;
            ++scan;
        }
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

std::optional<std::size_t> WindowLineReader::countLines(std::istream& in)
{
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
            std::size_t scan = pos;
            while (scan < size) {
                const auto byte = static_cast<unsigned char>(data[scan]);
                if (byte <= 13 && (byte == '\r' || byte == '\n' || byte == 0))
                    break;
                ++scan;
            }
            length += scan - pos;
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
            length = 0;
            const char partner = end == '\r' ? '\n' : '\r';
            pos = scan + 1;
            if (pos == size)
                pairOf = partner;
            else if (data[pos] == partner)
                ++pos;
        }
    }
    if (length > 0)
        ++lines;
    in.clear();
    in.seekg(start);
    if (!in)
        return std::nullopt;
    return lines;
}

} // namespace zadariv
