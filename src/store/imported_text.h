#pragma once
// Text files of the desktop as box text. Most text files on this desktop are UTF-8,
// some are UTF-16 or carry a byte-order mark, and notes from Windows are code page 932;
// whatever comes in, a box receives code page 932 with CR LF line ends.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zadariv {

enum class TextEncoding { CodePage932, Utf8, Utf16LE, Utf16BE };

// A byte-order mark decides. Without one, text that is valid UTF-8 and holds non-ASCII
// bytes is UTF-8, except when it is valid code page 932 as well and has no character
// beyond U+07FF: a few half-width katakana of code page 932 also read as Latin letters
// of UTF-8, while Japanese in UTF-8 takes three bytes a character. Anything else is
// code page 932.
TextEncoding detectTextEncoding(std::string_view bytes);

// The text test of imports (looksLikeText), applied to the characters of UTF-16 text,
// whose bytes are full of zeros.
bool looksLikeImportableText(std::string_view bytes);

struct BoxText {
    std::string bytes; // code page 932, every line end CR LF
    TextEncoding encoding = TextEncoding::CodePage932;
    // Characters code page 932 cannot hold (bytes that do not decode count as one
    // each); every one is a "?" in bytes.
    std::size_t unmappable = 0;
    // Those characters in UTF-8, each once, in order of first occurrence, for telling
    // the user which ones.
    std::string unmappableUtf8;
};

// Converts text of any of the encodings above. Code page 932 text keeps its bytes;
// only its line ends change.
BoxText importText(std::string_view bytes);

// Reads and converts a file. Nothing when it is not a readable regular file or does
// not pass the text test.
std::optional<BoxText> readImportedTextFile(const std::filesystem::path& file);

} // namespace zadariv
