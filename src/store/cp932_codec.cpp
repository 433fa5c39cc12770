#include "store/cp932_codec.h"

#include "store/cp932.h"
#include "store/iconv_converter.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <stdexcept>
#include <string>

namespace zadariv::cp932 {

namespace {

constexpr const char* codePageName = "WINDOWS-31J";
constexpr const char* utf16Name = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t replacementCharacter = 0xFFFD;

IconvConverter& decoder()
{
    thread_local IconvConverter converter(utf16Name, codePageName);
    return converter;
}

IconvConverter& encoder()
{
    thread_local IconvConverter converter(codePageName, utf16Name);
    return converter;
}

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Trail bytes of code page 932: 0x40-0x7E and 0x80-0xFC.
bool isTrailRange(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

} // namespace

QString decode(std::string_view bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));

    // Every code page 932 character is one UTF-16 unit, so the result never outgrows
    // one unit per byte.
    QString result(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    IconvConverter& converter = decoder();
    converter.reset();
    const char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    char* const outStart = reinterpret_cast<char*>(result.data());
    char* out = outStart;
    std::size_t outLeft = bytes.size() * sizeof(char16_t);
    while (inLeft > 0 && !converter.convert(in, inLeft, out, outLeft)) {
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A pair in the trail range is one character to the byte classes, so it takes
        // two marks; a lead byte before a byte that cannot be a trail (a line end, a
        // space) takes one, and that byte is decoded on its own.
        const auto lead = static_cast<unsigned char>(in[0]);
        const std::size_t skipped =
            (isLeadByte(lead) && inLeft >= 2 && isTrailRange(static_cast<unsigned char>(in[1]))) ? 2 : 1;
        for (std::size_t i = 0; i < skipped; ++i) {
            std::copy_n(reinterpret_cast<const char*>(&replacementCharacter), sizeof(char16_t), out);
            out += sizeof(char16_t);
            outLeft -= sizeof(char16_t);
        }
        in += skipped;
        inLeft -= skipped;
    }
    result.truncate(static_cast<qsizetype>((out - outStart) / static_cast<std::ptrdiff_t>(sizeof(char16_t))));
    return result;
}

QString Encoded::unmappableText() const
{
    QString text;
    std::vector<char32_t> seen;
    for (char32_t character : unmappable) {
        if (std::find(seen.begin(), seen.end(), character) != seen.end())
            continue;
        seen.push_back(character);
        text += QString::fromUcs4(&character, 1);
    }
    return text;
}

Encoded encode(QStringView text)
{
    Encoded result;
    if (isAscii(text)) {
        result.bytes.reserve(static_cast<std::size_t>(text.size()));
        for (QChar c : text)
            result.bytes.push_back(static_cast<char>(c.unicode()));
        return result;
    }

    const std::size_t units = static_cast<std::size_t>(text.size());
    result.bytes.resize(units * 2);
    IconvConverter& converter = encoder();
    converter.reset();
    const char* const inStart = reinterpret_cast<const char*>(text.utf16());
    const char* in = inStart;
    std::size_t inLeft = units * sizeof(char16_t);
    char* const outStart = result.bytes.data();
    char* out = outStart;
    std::size_t outLeft = result.bytes.size();
    while (inLeft > 0 && !converter.convert(in, inLeft, out, outLeft)) {
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // Where the converter stopped: one character it cannot hold (a surrogate pair
        // is one character; a lone surrogate counts as one too).
        const auto index = static_cast<qsizetype>((in - inStart) / static_cast<std::ptrdiff_t>(sizeof(char16_t)));
        const QChar unit = text[index];
        std::size_t taken = 1;
        char32_t character = unit.unicode();
        if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(unit, text[index + 1]);
            taken = 2;
        }
        result.unmappable.push_back(character);
        *out++ = '?';
        --outLeft;
        in += taken * sizeof(char16_t);
        inLeft -= std::min(inLeft, taken * sizeof(char16_t));
    }
    result.bytes.resize(static_cast<std::size_t>(out - outStart));
    return result;
}

Encoded encodePath(const std::filesystem::path& path)
{
    const std::string& bytes = path.native();
    return encode(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace zadariv::cp932
