/*
 * Turns the bytes of an imported text file into box text in code page 932. detectTextEncoding
 * takes a byte-order mark when there is one and otherwise weighs whether the bytes are well-formed
 * UTF-8 that might also be code page 932; importText then repairs UTF-8 or converts UTF-16 into
 * well-formed UTF-8, passes it through iconv into code page 932 with a "?" for each character it
 * cannot hold, and makes every line end CR LF. readImportedTextFile does this for a file on disk
 * and answers nullopt whenever the file cannot be read or fails looksLikeImportableText.
 */
#include "store/imported_text.h"

#include "store/box_files.h"
#include "store/iconv_converter.h"
#include "store/text_file_test.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace zadariv {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LeMark = "\xFF\xFE";
constexpr std::string_view utf16BeMark = "\xFE\xFF";
constexpr char32_t replacementCharacter = 0xFFFD;

// One converter per thread and direction, opened on first use and kept; each use resets it first.
IconvConverter& fromUtf8()
{
    thread_local IconvConverter converter("WINDOWS-31J", "UTF-8");
    return converter;
}

IconvConverter& toUtf8()
{
    thread_local IconvConverter converter("UTF-8", "WINDOWS-31J");
    return converter;
}

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 character at text[at], 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t utf8Length(std::string_view text, std::size_t at, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    // 0xC0, 0xC1 and 0xF5 and above never start a well-formed character, so they fall through to
    // 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return 0;
        // Example: E3 81 82 starts with code 3, then (3 << 6) | 1 = 0xC1, then (0xC1 << 6) | 2 =
        // 0x3042, at least 0x800, so the length is 3.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // This rejects overlong forms such as E0 80 80 (code 0, below 0x800) and encoded surrogates
    // such as ED A0 80.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

struct Utf8Facts {
    bool valid = true;
    bool nonAscii = false;
    char32_t highest = 0;
};

Utf8Facts utf8Facts(std::string_view text)
{
    Utf8Facts facts;
    // The scan stops at the first sequence that is not well-formed; nonAscii and highest then
    // cover only what came before, and callers read them only when valid is true.
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t length = utf8Length(text, at, code);
        if (length == 0) {
            facts.valid = false;
            return facts;
        }
        facts.nonAscii = facts.nonAscii || length > 1;
        facts.highest = std::max(facts.highest, code);
        at += length;
    }
    return facts;
}

bool isCodePage932(std::string_view text)
{
    IconvConverter& converter = toUtf8();
    converter.reset();
    const char* in = text.data();
    std::size_t inLeft = text.size();
    char buffer[4096];
    // The output is thrown away: a full buffer (E2BIG) only sends the loop round with an empty
    // one, while any other stop, an incomplete pair at the end included, means the text is not
    // code page 932.
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        if (!converter.convert(in, inLeft, out, outLeft) && errno != E2BIG)
            return false;
    }
    return true;
}

// Every sequence that is not well-formed UTF-8 becomes U+FFFD, byte by byte.
std::string wellFormedUtf8(std::string_view text)
{
    if (utf8Facts(text).valid)
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t length = utf8Length(text, at, code);
        if (length == 0) {
            // Each bad byte gets its own U+FFFD, so a UTF-8 character cut off after two of its
            // three bytes yields two marks.
            appendUtf8(out, replacementCharacter);
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

// Lone surrogates and an odd last byte become U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool littleEndian)
{
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return littleEndian ? (second << 8 | first) : (first << 8 | second);
    };
    const std::size_t units = bytes.size() / 2;
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, replacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    if (bytes.size() % 2 != 0)
        appendUtf8(out, replacementCharacter);
    return out;
}

// Well-formed UTF-8 to code page 932, each character it cannot hold as "?".
BoxText utf8ToCodePage932(std::string_view text, TextEncoding encoding)
{
    BoxText result;
    result.encoding = encoding;
    // No character takes more bytes in code page 932 than in UTF-8.
    result.bytes.resize(text.size());
    IconvConverter& converter = fromUtf8();
    converter.reset();
    const char* const inStart = text.data();
    const char* in = inStart;
    std::size_t inLeft = text.size();
    char* const outStart = result.bytes.data();
    char* out = outStart;
    std::size_t outLeft = result.bytes.size();
    while (inLeft > 0 && !converter.convert(in, inLeft, out, outLeft)) {
        if (errno != EILSEQ && errno != EINVAL)
            break;
        char32_t code = 0;
        // in stops at the character iconv could not take; its UTF-8 length says how many bytes to
        // skip, and a length of 0 skips one byte so the loop always moves on.
        std::size_t length = utf8Length(text, static_cast<std::size_t>(in - inStart), code);
        if (length == 0) {
            length = 1;
            code = replacementCharacter;
        }
        ++result.unmappable;
        std::string character;
        appendUtf8(character, code);
        // unmappable counts every occurrence, while unmappableUtf8 keeps each character once, in
        // order of first occurrence.
        if (result.unmappableUtf8.find(character) == std::string::npos)
            result.unmappableUtf8 += character;
        *out++ = '?';
        --outLeft;
        in += length;
        inLeft -= length;
    }
    result.bytes.resize(static_cast<std::size_t>(out - outStart));
    return result;
}

// LF, CR LF and a lone CR all become CR LF. Neither byte occurs inside a code page
// 932 character, so this is safe on its bytes.
std::string withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Example: "a\rb\nc\r\n" becomes "a\r\nb\r\nc\r\n".
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

TextEncoding detectTextEncoding(std::string_view bytes)
{
    if (startsWith(bytes, utf8Mark))
        return TextEncoding::Utf8;
    if (startsWith(bytes, utf16LeMark))
        return TextEncoding::Utf16LE;
    if (startsWith(bytes, utf16BeMark))
        return TextEncoding::Utf16BE;
    const Utf8Facts facts = utf8Facts(bytes);
    // Text that is not well-formed UTF-8, or is plain ASCII, is kept as code page 932; ASCII bytes
    // are the same in both.
    if (!facts.valid || !facts.nonAscii)
        return TextEncoding::CodePage932;
    // If every character is at most U+07FF the text consists of two-byte UTF-8 sequences, which
    // can also read as code page 932 (C3 A9 is é in UTF-8 and two half-width kana in code page
    // 932); when both readings work, code page 932 wins.
    if (facts.highest <= 0x7FF && isCodePage932(bytes))
        return TextEncoding::CodePage932;
    return TextEncoding::Utf8;
}

bool looksLikeImportableText(std::string_view bytes)
{
    const TextEncoding encoding = detectTextEncoding(bytes);
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE)
        return looksLikeText(bytes);
    // The test looks at characters: each UTF-16 unit stands as one byte, anything past
    // ASCII as a letter.
    const bool little = encoding == TextEncoding::Utf16LE;
    std::string units;
    // Starts after the two-byte mark and stops at textFileTestLength units; an odd last byte is
    // left out.
    for (std::size_t at = 2; at + 1 < bytes.size() && units.size() < textFileTestLength; at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        const unsigned unit = little ? (second << 8 | first) : (first << 8 | second);
        units.push_back(unit < 0x80 ? static_cast<char>(unit) : 'x');
    }
    return looksLikeText(units);
}

BoxText importText(std::string_view bytes)
{
    const TextEncoding encoding = detectTextEncoding(bytes);
    BoxText result;
    switch (encoding) {
    case TextEncoding::CodePage932:
        // Bytes detected as code page 932 are kept exactly, including any that do not decode.
        result.bytes = std::string(bytes);
        break;
    case TextEncoding::Utf8: {
        // UTF-8 without a mark also arrives here, so the mark is removed only when present.
        if (startsWith(bytes, utf8Mark))
            bytes.remove_prefix(utf8Mark.size());
        result = utf8ToCodePage932(wellFormedUtf8(bytes), encoding);
        break;
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        // Only a mark selects UTF-16, so the bytes are at least two long and substr(2) drops just
        // the mark.
        result = utf8ToCodePage932(utf16ToUtf8(bytes.substr(2), encoding == TextEncoding::Utf16LE), encoding);
        break;
    }
    // Line ends are made CR LF for every encoding, after conversion, when the text is already code
    // page 932.
    result.bytes = withCrLf(result.bytes);
    return result;
}

std::optional<BoxText> readImportedTextFile(const std::filesystem::path& file)
{
    // Only regular files: a FIFO or a device would block the read or never end.
    if (!fileExists(file))
        return std::nullopt;
    std::string bytes;
    try {
        bytes = readFile(file);
    } catch (const std::exception&) {
        // A failed read returns nullopt, the same answer as for a file that is missing or not
        // text.
        return std::nullopt;
    }
    if (!looksLikeImportableText(bytes))
        return std::nullopt;
    return importText(bytes);
}

} // namespace zadariv
