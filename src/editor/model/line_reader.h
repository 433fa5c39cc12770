#pragma once
// Splits a byte stream into editor lines through a fixed 64 KB window, so that a file
// is never read into memory as a whole. CR, LF, CR LF and LF CR each end one line and
// come out as a single CR; a NUL byte ends the text; a line longer than the window is
// handed out in window-sized pieces without a line end.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace zadariv {

class WindowLineReader {
public:
    static constexpr std::size_t kWindow = 65536;

    explicit WindowLineReader(std::istream& in);
    // False at the end of the text. Throws std::ios_base::failure when the stream fails.
    bool next(std::string& line);

    // How many lines next() will hand out from the stream's current position, counted
    // in one pass over the bytes; the stream is put back where it was. Nothing when the
    // stream cannot seek. Lets a load size its line table once instead of growing it
    // by doubling, which at its last step holds the old and the new table together.
    // With a cut width, cutLines receives about how many lines cutting every longer line
    // at that width would add.
    static std::optional<std::size_t> countLines(std::istream& in, std::size_t cutWidth = 0, std::size_t* cutLines = nullptr);

private:
    bool refill();
    int peek();

    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

} // namespace zadariv
