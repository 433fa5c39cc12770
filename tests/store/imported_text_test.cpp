/*
 * Tests the import of outside text into code page 932 with CR LF line ends. detectTextEncoding
 * chooses between code page 932, UTF-8 and both UTF-16 byte orders, using byte-order marks and
 * content. importText converts the text to BoxText, counting and listing the characters it
 * replaced with '?'. looksLikeImportableText refuses binary data, and readImportedTextFile reads
 * only regular text files.
 */
#include "store/imported_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

namespace zadariv {
namespace {

using namespace std::string_literals;
using testing::readBytes;
using testing::TempDir;
using testing::testDataFile;
using testing::writeBytes;

// "日本語" in code page 932 and in UTF-8, and UTF-16LE "日本語\n".
const std::string nihongoSjis = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string nihongoUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
const std::string nihongoUtf16Le = "\xE5\x65\x2C\x67\x9E\x8A\x0A\x00"s;

// Gives each encoding a printable name, so a detection mismatch shows readable text.
std::string name(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::CodePage932:
        return "cp932";
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16LE:
        return "UTF-16LE";
    case TextEncoding::Utf16BE:
        return "UTF-16BE";
    }
    return "?";
}

// Ambiguous bytes decide detection. In these cases, bytes valid both ways go to code page 932
// unless, read as UTF-8, they hold characters past U+07FF. Every line end, including a lone CR or
// LF, becomes CR LF.
TEST(ImportedText, EachEncodingComesInAsCodePage932WithCrLf)
{
    struct Case {
        const char* what;
        std::string in;
        TextEncoding detected;
        std::string out;
    };
    const Case cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + nihongoUtf8 + "\n", TextEncoding::Utf8, nihongoSjis + "\r\n"},
        {"UTF-8 without one", "a " + nihongoUtf8 + "\nb", TextEncoding::Utf8, "a " + nihongoSjis + "\r\nb"},
        {"UTF-16LE with a byte-order mark", "\xFF\xFE"s + nihongoUtf16Le, TextEncoding::Utf16LE, nihongoSjis + "\r\n"},
        {"UTF-16BE with a byte-order mark", "\xFE\xFF\x65\xE5\x00\x0D\x00\x0A\x00\x41"s, TextEncoding::Utf16BE,
         "\x93\xFA\r\nA"},
        // Valid UTF-8 only in its ASCII part: its double-byte characters are not UTF-8.
        {"Shift-JIS with ASCII", "memo: " + nihongoSjis + "\r\n", TextEncoding::CodePage932, "memo: " + nihongoSjis + "\r\n"},
        // ﾃｽ (C3 BD) also reads as UTF-8 "ý"; it stays half-width katakana.
        {"half-width katakana that is also UTF-8", "\xC3\xBD\n", TextEncoding::CodePage932, "\xC3\xBD\r\n"},
        // E6 97 A5 E6 9C AC is valid Shift-JIS too, but holds characters past U+07FF.
        {"UTF-8 Japanese that is also Shift-JIS", "\xE6\x97\xA5\xE6\x9C\xAC", TextEncoding::Utf8, "\x93\xFA\x96\x7B"},
        {"ASCII", "plain\ttext\r\n", TextEncoding::CodePage932, "plain\ttext\r\n"},
        {"every kind of line end", "a\nb\r\nc\rd\n\n", TextEncoding::CodePage932, "a\r\nb\r\nc\r\nd\r\n\r\n"},
        // The JIS forms input methods and UTF-8 text use land on their code page 932 twins.
        {"wave dash and minus", "\xE3\x80\x9C\xE2\x88\x92", TextEncoding::Utf8, "\x81\x60\x81\x7C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(name(detectTextEncoding(c.in)), name(c.detected));
        const BoxText text = importText(c.in);
        EXPECT_EQ(text.bytes, c.out);
        // None of these inputs holds a character that code page 932 lacks.
        EXPECT_EQ(text.unmappable, 0u);
    }
}

// Each replaced character is counted, and unmappableUtf8 lists each distinct one once, in
// first-seen order. The UTF-8 case counts three but lists the Hangul syllable only once. A lone
// surrogate or a broken byte is listed as U+FFFD.
TEST(ImportedText, CharactersCodePage932CannotHoldBecomeQuestionMarksAndAreCounted)
{
    struct Case {
        const char* what;
        std::string in;
        std::string out;
        std::size_t unmappable;
        std::string listed;
    };
    const std::string hangul = "\xED\x95\x9C";     // U+D55C
    const std::string face = "\xF0\x9F\x98\x80";   // U+1F600
    const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD
    const Case cases[] = {
        {"UTF-8", "a" + hangul + face + "b" + hangul + nihongoUtf8, "a??b?" + nihongoSjis, 3, hangul + face},
        // A surrogate pair is one character; a lone surrogate one more.
        {"UTF-16LE", "\xFF\xFE\x3D\xD8\x00\xDE\x41\x00\x00\xD8\x42\x00"s, "?A?B", 2, face + replacement},
        // Broken bytes after a byte-order mark count one each.
        {"broken UTF-8 after a mark", "\xEF\xBB\xBF" "a\xFF\xFE" + nihongoUtf8, "a??" + nihongoSjis, 2, replacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoxText text = importText(c.in);
        EXPECT_EQ(text.bytes, c.out);
        EXPECT_EQ(text.unmappable, c.unmappable);
        EXPECT_EQ(text.unmappableUtf8, c.listed);
    }
}

// The sample is already code page 932 text and must come back unchanged. Its UTF-8 twin with LF
// line ends, made with iconv and tr through the shell, must convert back to the same bytes.
TEST(ImportedText, TheSampleTextKeepsItsBytesAndItsUtf8TwinGivesThemBack)
{
    const std::string sample = readBytes(testDataFile("aozora-notation-sample.sjis.txt"));
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(importText(sample).bytes, sample);

    // The same text as a Linux editor saves it: UTF-8 with LF line ends.
    TempDir dir;
    const std::string command = "iconv -f WINDOWS-31J -t UTF-8 '" + testDataFile("aozora-notation-sample.sjis.txt").string()
                                + "' | tr -d '\\r' > '" + (dir / "sample.utf8").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string utf8 = readBytes(dir / "sample.utf8");
    ASSERT_EQ(detectTextEncoding(utf8), TextEncoding::Utf8);
    const BoxText text = importText(utf8);
    EXPECT_EQ(text.unmappable, 0u);
    // Comparing with == prints only the short message, not both copies of the sample.
    EXPECT_TRUE(text.bytes == sample) << "the UTF-8 twin does not convert back to the sample's bytes";
}

// UTF-16 with a mark is judged by its characters, so its zero bytes are no bar, but a control
// character refuses it. Zero bytes without a mark and an ELF header are refused, while a 0x1A byte
// after Shift-JIS text is accepted.
TEST(ImportedText, TheTextTestStillRefusesBinaryButReadsUtf16ByCharacters)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool text;
    };
    const Case cases[] = {
        {"UTF-16LE text", "\xFF\xFE"s + nihongoUtf16Le, true},
        {"UTF-16BE text", "\xFE\xFF\x00\x41\x00\x0D\x00\x0A"s, true},
        {"UTF-16LE with a control character", "\xFF\xFE\x41\x00\x01\x00"s, false},
        {"zeros without a mark", "ab\0cd"s, false},
        {"an ELF header", "\x7F" "ELF\x02\x01\x01\x00"s, false},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + nihongoUtf8, true},
        {"Shift-JIS", nihongoSjis + "\x1A", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looksLikeImportableText(c.bytes), c.text) << c.what;
}

// Only the UTF-16 regular file gives text; a binary file, a folder, a FIFO and a missing file all
// give none.
TEST(ImportedText, OnlyReadableTextFilesAreRead)
{
    TempDir dir;
    writeBytes(dir / "utf16.txt", "\xFF\xFE"s + nihongoUtf16Le);
    writeBytes(dir / "binary.bin", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s);
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);

    const std::optional<BoxText> utf16 = readImportedTextFile(dir / "utf16.txt");
    ASSERT_TRUE(utf16);
    EXPECT_EQ(utf16->bytes, nihongoSjis + "\r\n");
    for (const char* other : {"binary.bin", "folder", "fifo.txt", "missing.txt"})
        EXPECT_FALSE(readImportedTextFile(dir / other)) << other;
}

} // namespace
} // namespace zadariv
