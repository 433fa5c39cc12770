// Code page 932 to Unicode and back on any bytes and any UTF-16 text:
// - decoding gives at most one character per byte and marks what it cannot read;
// - text that decoded cleanly encodes without loss and decodes to the same text;
// - encoding marks each character it cannot hold with exactly one "?", and what it
//   wrote decodes and encodes to the same bytes.
#include "fuzz_support.h"

#include "store/cp932_codec.h"

#include <algorithm>

namespace {

using namespace zadariv;

constexpr char16_t replacement = 0xFFFD;

void checkEncoded(const QString& text)
{
    const cp932::Encoded encoded = cp932::encode(text);
    const auto questions = [](auto begin, auto end, auto mark) { return std::count(begin, end, mark); };
    FUZZ_CHECK(questions(encoded.bytes.begin(), encoded.bytes.end(), '?')
               == questions(text.begin(), text.end(), QChar(u'?')) + static_cast<long>(encoded.unmappable.size()));
    FUZZ_CHECK(encoded.bytes.size() <= static_cast<std::size_t>(text.size()) * 2);
    const QString back = cp932::decode(encoded.bytes);
    FUZZ_CHECK(!back.contains(QChar(replacement)));
    const cp932::Encoded again = cp932::encode(back);
    FUZZ_CHECK(again.lossless());
    FUZZ_CHECK(again.bytes == encoded.bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const bool asUnicode = input.byte() & 1;
    const std::string_view bytes = input.rest();

    if (asUnicode) {
        QString text;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        checkEncoded(text);
        return 0;
    }

    const QString decoded = cp932::decode(bytes);
    FUZZ_CHECK(static_cast<std::size_t>(decoded.size()) <= bytes.size());
    for (QChar c : decoded)
        FUZZ_CHECK(!c.isSurrogate());
    if (!decoded.contains(QChar(replacement))) {
        const cp932::Encoded encoded = cp932::encode(decoded);
        FUZZ_CHECK(encoded.lossless());
        FUZZ_CHECK(cp932::decode(encoded.bytes) == decoded);
    }
    checkEncoded(decoded);
    return 0;
}
