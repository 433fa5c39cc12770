#pragma once
// What the grid shows of a box: its caption and its colour mark, both taken from the
// first lines of the box text. The mark is "!" and one character at the start of the
// first non-empty line ("!R" alone, or "!GMemo"); a line that is nothing but a mark
// is skipped when looking for the caption, and a caption loses its leading mark.
//
// Characters are code page 932 characters: "!" followed by a double-byte character
// drops the whole character, never half of it, so a caption never starts with a stray
// trail byte. Lines may end with CR LF, LF or CR.
//
// A caption is what a grid cell can show, so it is cut to kCaptionLimit bytes (after
// its last whole character: never half a double-byte one); a first paragraph of many
// megabytes costs no more than a short one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zadariv {

// More than the widest cell shows in the smallest font.
constexpr std::size_t kCaptionLimit = 512;

struct BoxHead {
    std::string caption;     // code page 932 bytes, empty when every line is empty or a mark
    std::optional<char> mark; // the character after "!" on the first non-empty line, when single-byte

    bool operator==(const BoxHead&) const = default;
};

// The head of a whole box text held in memory.
BoxHead boxHeadOf(std::string_view text);

// The head of a box file, reading only as far as the caption's first kCaptionLimit
// bytes reach (the grid reads every box of a folder when it opens), in memory of that
// order however many empty lines come first. Throws FileError when the file cannot be
// opened or read.
BoxHead readBoxHead(const std::filesystem::path& file);
// The same from a file already open for reading; nothing when reading fails (errno
// tells why).
std::optional<BoxHead> readBoxHead(int fd);

} // namespace zadariv
