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

} // namespace zadariv
