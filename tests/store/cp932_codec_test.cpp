/*
 * Checks the code page 932 codec against the C library's charmap table and against chosen cases.
 * readCharmap unpacks the table through a gzip pipe into pairs of code point and bytes. The table
 * test then decodes every sequence, encodes every reversible code point back, and gathers
 * mismatches as hex text so one run reports them all. The other tests cover what the table cannot
 * show: JIS forms, control bytes on both conversion paths, replacement marks, unmappable
 * characters and paths.
 */
#include "store/cp932_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zadariv {
namespace {

using namespace std::string_literals;

// Builds a one-character string from a code point; above U+FFFF the character becomes a surrogate
// pair.
QString ucs4(char32_t c) { return QString::fromUcs4(&c, 1); }

struct CharmapEntry {
    char32_t code;
    std::string bytes;
    bool irreversible;
};

// The C library's own table of the code page: `<UXXXX>  /xNN/xNN  NAME` lines between
// CHARMAP and END CHARMAP, some marked %IRREVERSIBLE% (decode only).
std::vector<CharmapEntry> readCharmap()
{
    std::vector<CharmapEntry> entries;
    // The pipe closes through pclose. A table that cannot be read leaves the list empty, which
    // fails the size assertion in the table test.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen("gzip -dc /usr/share/i18n/charmaps/WINDOWS-31J.gz", "r"), ::pclose);
    if (!pipe)
        return entries;
    std::string text;
    char buffer[65536];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        text.append(buffer, count);

    std::istringstream lines(text);
    std::string line;
    bool inMap = false;
    while (std::getline(lines, line)) {
        if (line == "CHARMAP") {
            inMap = true;
            continue;
        }
        if (line == "END CHARMAP")
            break;
        if (!inMap)
            continue;
        const std::string irreversibleMark = "%IRREVERSIBLE%";
        // rfind at position 0 tests for a prefix; stripping the mark lets the rest of the line
        // parse like any other.
        const bool irreversible = line.rfind(irreversibleMark, 0) == 0;
        if (irreversible)
            line.erase(0, irreversibleMark.size());
        if (line.rfind("<U", 0) != 0)
            continue;
        // The hex digits between <U and > give the code point: <U3042> gives 0x3042.
        CharmapEntry entry{static_cast<char32_t>(std::stoul(line.substr(2, line.find('>') - 2), nullptr, 16)), {}, irreversible};
        std::istringstream fields(line.substr(line.find('>') + 1));
        std::string bytes;
        fields >> bytes;
        // Each /xNN field adds one byte and the search moves four characters on, so /x82/xA0 gives
        // 0x82 then 0xA0.
        for (std::size_t at = 0; (at = bytes.find("/x", at)) != std::string::npos; at += 4)
            entry.bytes.push_back(static_cast<char>(std::stoul(bytes.substr(at + 2, 2), nullptr, 16)));
        entries.push_back(entry);
    }
    return entries;
}

// Each byte becomes two upper-case hex digits and a space; part holds those three characters and
// the terminator.
std::string hex(const std::string& bytes)
{
    std::string text;
    char part[4];
    for (unsigned char byte : bytes) {
        std::snprintf(part, sizeof part, "%02X ", byte);
        text += part;
    }
    return text;
}

TEST(Cp932CodecTest, EveryCharmapSequenceDecodesAndReversibleOnesEncodeBack)
{
    const std::vector<CharmapEntry> entries = readCharmap();
    // Stops here if the table was not read, so the test cannot pass with nothing checked.
    ASSERT_GT(entries.size(), 7000u) << "charmap not read";

    std::size_t reversible = 0;
    std::vector<std::string> faults;
    for (const CharmapEntry& entry : entries) {
        const QString expected = ucs4(entry.code);
        if (cp932::decode(entry.bytes) != expected)
            faults.push_back("decode " + hex(entry.bytes));
        if (entry.irreversible)
            continue;
        ++reversible;
        const cp932::Encoded encoded = cp932::encode(expected);
        if (encoded.bytes != entry.bytes || !encoded.lossless())
            faults.push_back("encode U+" + QString::number(entry.code, 16).toStdString() + " -> " + hex(encoded.bytes));
    }
    EXPECT_GT(reversible, 7000u);
    // gtest builds the streamed message only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();

    // The whole table as one text, the way a long line is converted.
    std::string allBytes;
    QString allText;
    for (const CharmapEntry& entry : entries) {
        // Irreversible entries and code point 0 are left out, so the joined bytes must encode back
        // exactly.
        if (!entry.irreversible && entry.code != 0) {
            allBytes += entry.bytes;
            allText += ucs4(entry.code);
        }
    }
    EXPECT_EQ(cp932::decode(allBytes), allText);
    EXPECT_EQ(cp932::encode(allText).bytes, allBytes);
}

TEST(Cp932CodecTest, ExtensionsJisFormsAndBackslashTrails)
{
    struct Case {
        const char* utf8;
        std::string bytes;
        bool decodesBack;  // false where the code page's own character decodes differently
    };
    const Case cases[] = {
        {"①", "\x87\x40", true},   // NEC row 13
        {"㈱", "\x87\x8A", true},
        {"Ⅰ", "\x87\x54", true},
        {"ⅰ", "\xFA\x40", true},   // IBM extension
        {"表", "\x95\x5C", true},   // trail byte is a backslash
        {"ソ", "\x83\x5C", true},
        {"〜", "\x81\x60", false},  // JIS forms from input methods and UTF-8 text
        {"−", "\x81\x7C", false},
        {"‖", "\x81\x61", false},
        {"—", "\x81\x5C", false},
        {"¢", "\x81\x91", false},
        {"£", "\x81\x92", false},
        {"¬", "\x81\xCA", false},
        {"¥", "\x5C", false},      // shown as ¥ by Japanese fonts
        {"‾", "\x7E", false},
        {"～", "\x81\x60", true},   // and the code page's own forms
        {"－", "\x81\x7C", true},
        {"ｱ", "\xB1", true},        // half-width katakana: one byte
        {"あ表ｱa", "\x82\xA0\x95\x5C\xB1" "a", true},
    };
    // Each case must encode to its bytes with nothing unmappable; only cases marked decodesBack
    // must also decode to the same text.
    for (const Case& c : cases) {
        const cp932::Encoded encoded = cp932::encode(QString::fromUtf8(c.utf8));
        EXPECT_EQ(encoded.bytes, c.bytes) << c.utf8;
        EXPECT_TRUE(encoded.lossless()) << c.utf8;
        if (c.decodesBack) {
            EXPECT_EQ(cp932::decode(c.bytes), QString::fromUtf8(c.utf8)) << c.utf8;
        }
    }
}

TEST(Cp932CodecTest, AsciiBytesStayThemselvesIncludingControlBytes)
{
    std::string bytes;
    QString text;
    for (int byte = 0; byte < 0x80; ++byte) {
        bytes.push_back(static_cast<char>(byte));
        text += QChar(byte);
    }
    EXPECT_EQ(cp932::decode(bytes), text);
    EXPECT_EQ(cp932::encode(text).bytes, bytes);
    // The same bytes on the slow path (a double-byte character in the text).
    EXPECT_EQ(cp932::decode(bytes + "\x82\xA0"), text + QString::fromUtf8("あ"));
    EXPECT_EQ(cp932::encode(text + QString::fromUtf8("あ")).bytes, bytes + "\x82\xA0");
    EXPECT_EQ(cp932::decode("\x1A\x1C\x7F\x82\xA0"), QString::fromUtf8("\x1A\x1C\x7F" "あ"));
}

// Each byte that cannot be decoded gives one U+FFFD. A lead byte followed by a line end or a space
// gives one mark, and the next byte is decoded on its own.
TEST(Cp932CodecTest, BytesThatDoNotDecodeShowOneMarkEach)
{
    const QString mark(QChar(0xFFFD));
    struct Case {
        std::string bytes;
        QString expected;
    };
    const Case cases[] = {
        {"\x80", mark},
        {"a\xA0" "b", "a" + mark + "b"},
        {"\xFD\xFE\xFF", mark + mark + mark},
        {"x\x81", "x" + mark},                         // lead byte at the end
        {"\x81\r\n", mark + "\r\n"},                   // a line end is never swallowed
        {"\x81 a", mark + " a"},
        {"\x85\x40", mark + mark},                     // unassigned pair: one character, two cells
        {"\x82\xA0\x80\x82\xA2", QString::fromUtf8("あ") + mark + QString::fromUtf8("い")},
        {"\x00\x80"s, QString(QChar(0)) + mark},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp932::decode(c.bytes), c.expected) << hex(c.bytes);
}

// Every occurrence is reported in order. unmappableText lists each distinct character once, in
// first-seen order, so three reports give two characters.
TEST(Cp932CodecTest, UnmappableCharactersBecomeQuestionMarksAndAreReported)
{
    const cp932::Encoded encoded = cp932::encode(QString::fromUtf8("a😀b𠮷c😀"));
    EXPECT_EQ(encoded.bytes, "a?b?c?");
    EXPECT_EQ(encoded.unmappable, (std::vector<char32_t>{0x1F600, 0x20BB7, 0x1F600}));
    EXPECT_FALSE(encoded.lossless());
    EXPECT_EQ(encoded.unmappableText(), QString::fromUtf8("😀𠮷"));

    // A lone surrogate becomes '?' and is reported, while the character between the two still
    // encodes.
    const QChar loneSurrogates[] = {QChar(0xD800), QChar(u'あ'), QChar(0xDC00)};
    const cp932::Encoded broken = cp932::encode(QStringView(loneSurrogates, 3));
    EXPECT_EQ(broken.bytes, "?\x82\xA0?");
    EXPECT_EQ(broken.unmappable.size(), 2u);

    // Characters below U+10000 that have no code page 932 form also become '?'.
    EXPECT_EQ(cp932::encode(QString::fromUtf8("\u00E9\u4E02")).bytes, "??");
}

// encodePath takes UTF-8 bytes. A byte that is not valid UTF-8 and a character outside the code
// page each become one '?' and are reported.
TEST(Cp932CodecTest, PathsBecomeBoxText)
{
    const cp932::Encoded path = cp932::encodePath("/home/ユーザー/memo/");
    EXPECT_EQ(path.bytes, "/home/\x83\x86\x81\x5B\x83\x55\x81\x5B/memo/");
    EXPECT_TRUE(path.lossless());

    const cp932::Encoded odd = cp932::encodePath("/data/\xFF/😀");
    EXPECT_EQ(odd.bytes, "/data/?/?");
    EXPECT_EQ(odd.unmappable.size(), 2u);
}

} // namespace
} // namespace zadariv
