#pragma once
// Code page 932 text to Unicode and back, through the C library's converter. Box text
// stays in its bytes; these functions are the boundaries where it meets the desktop
// (drawing, clipboard, input method, messages, paths).

#include <QString>
#include <QStringView>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zadariv::cp932 {

// For display only: every byte that does not decode (0x80, 0xA0, 0xFD-0xFF, a lead byte
// without a trail, an unassigned pair) shows as one U+FFFD, so that a line keeps one
// mark per cell. Encoding the result does not give the bytes back; the bytes are the text.
QString decode(std::string_view bytes);

struct Encoded {
    std::string bytes;
    // Characters code page 932 cannot hold, in order of occurrence; each is stored as
    // "?" in bytes. The caller tells the user.
    std::vector<char32_t> unmappable;

    bool lossless() const { return unmappable.empty(); }
    // The unmappable characters, each once, in order of first occurrence (for a message).
    QString unmappableText() const;
};

// What input methods and UTF-8 text send for the JIS forms (〜 U+301C, − U+2212,
// ‖ U+2016, — U+2014, ¢, £, ¬) arrives as its code page 932 character.
Encoded encode(QStringView text);

// A path (the file system's bytes, UTF-8) as box text.
Encoded encodePath(const std::filesystem::path& path);

} // namespace zadariv::cp932
