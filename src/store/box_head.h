#pragma once
// What the grid shows of a box: its caption and its colour mark, both taken from the
// first lines of the box text. The mark is "!" and one character at the start of the
// first non-empty line ("!R" alone, or "!GMemo"); a line that is nothing but a mark
// is skipped when looking for the caption, and a caption loses its leading mark.
//
// Characters are code page 932 characters: "!" followed by a double-byte character
// drops the whole character, never half of it, so a caption never starts with a stray
// trail byte. Lines may end with CR LF, LF or CR.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zadariv {

struct BoxHead {
    std::string caption;     // code page 932 bytes, empty when every line is empty or a mark
    std::optional<char> mark; // the character after "!" on the first non-empty line, when single-byte

    bool operator==(const BoxHead&) const = default;
};

// The head of a whole box text held in memory.
BoxHead boxHeadOf(std::string_view text);

// The head of a box file, reading only as far as the caption line reaches (the grid
// reads every box of a folder when it opens). Throws FileError when the file cannot
// be opened or read.
BoxHead readBoxHead(const std::filesystem::path& file);
// The same from a file already open for reading; nothing when reading fails (errno
// tells why).
std::optional<BoxHead> readBoxHead(int fd);

} // namespace zadariv
