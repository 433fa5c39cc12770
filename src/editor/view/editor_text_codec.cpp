#include "editor/view/editor_text_codec.h"

#include <QList>

#include <iconv.h>

#include <cerrno>

namespace zadariv {
namespace {

constexpr char32_t kUnknown = 0xFFFD;
constexpr char32_t kNotDecoded = 0xFFFFFFFF;

class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(handle_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

char32_t decodeOne(const char* bytes, std::size_t length)
{
    static Iconv converter("UTF-32LE", "WINDOWS-31J");
    if (!converter.valid())
        return kUnknown;
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    std::size_t inLeft = length;
    unsigned char out[8] = {};
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof(out);
    if (iconv(converter.get(), &in, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        outLeft != 4)
        return kUnknown;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<unsigned>(out[3]) << 24);
}

} // namespace

EncodedText encodeForEditor(const QString& text)
{
    EncodedText result;
    static Iconv converter("WINDOWS-31J", "UTF-32LE");
    const QList<uint> codePoints = text.toUcs4();
    result.bytes.reserve(static_cast<std::size_t>(codePoints.size()) * 2);
    for (uint codePoint : codePoints) {
        if (codePoint < 0x80) {
            result.bytes.push_back(static_cast<char>(codePoint));
            continue;
        }
        char in[4] = {static_cast<char>(codePoint & 0xFF), static_cast<char>((codePoint >> 8) & 0xFF),
                      static_cast<char>((codePoint >> 16) & 0xFF), static_cast<char>((codePoint >> 24) & 0xFF)};
        char out[8];
        char* inPointer = in;
        std::size_t inLeft = sizeof(in);
        char* outPointer = out;
        std::size_t outLeft = sizeof(out);
        bool ok = converter.valid();
        if (ok) {
            iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
            ok = iconv(converter.get(), &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1) &&
                 inLeft == 0;
        }
        if (ok) {
            result.bytes.append(out, sizeof(out) - outLeft);
        } else {
            result.bytes.push_back('?');
            ++result.replaced;
        }
    }
    return result;
}

QString decodeFromEditor(std::string_view bytes)
{
    static const GlyphTable table;
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        char32_t character;
        if (((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && i + 1 < bytes.size()) {
            character = table.character(lead, static_cast<unsigned char>(bytes[i + 1]));
            i += 2;
        } else {
            character = table.character(lead);
            i += 1;
        }
        text.append(QString::fromUcs4(&character, 1));
    }
    return text;
}

char32_t GlyphTable::character(unsigned char lead, unsigned char trail) const
{
    if (codes_.empty())
        codes_.assign(65536 + 256, kNotDecoded);
    char32_t& code = codes_[static_cast<std::size_t>(lead) << 8 | trail];
    if (code == kNotDecoded) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        code = decodeOne(bytes, 2);
    }
    return code;
}

char32_t GlyphTable::character(unsigned char single) const
{
    if (single < 0x80)
        return single;
    if (codes_.empty())
        codes_.assign(65536 + 256, kNotDecoded);
    char32_t& code = codes_[65536 + single];
    if (code == kNotDecoded) {
        const char byte = static_cast<char>(single);
        code = decodeOne(&byte, 1);
    }
    return code;
}

} // namespace zadariv
