/*
 * Tests conversion between clipboard text, held as QString, and box text, held as cp932 bytes.
 * clipboardToBoxText turns each LF or CR LF into CR LF and reports characters it cannot encode.
 * boxTextToClipboard turns CR LF, a lone CR and a lone LF into LF.
 */
#include "store/clipboard_text.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

TEST(ClipboardTextTest, ClipboardLineEndsBecomeCrLf)
{
    struct Case {
        const char* clipboard;
        std::string box;
    };
    const Case cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"mixed\r\n\nend", "mixed\r\n\r\nend"},
        {"あ\n〜", "\x82\xA0\r\n\x81\x60"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const cp932::Encoded box = clipboardToBoxText(QString::fromUtf8(c.clipboard));
        EXPECT_EQ(box.bytes, c.box) << c.clipboard;
        // Every character in these cases has an encoding, so each conversion must be lossless.
        EXPECT_TRUE(box.lossless());
    }
}

TEST(ClipboardTextTest, UnmappableClipboardCharactersAreReported)
{
    const cp932::Encoded box = clipboardToBoxText(QString::fromUtf8("𠮷野家\n😀"));
    // Each unencodable character becomes a single '?' byte, and unmappableText collects those
    // characters in their original order.
    EXPECT_EQ(box.bytes, "?\x96\xEC\x89\xC6\r\n?");
    EXPECT_EQ(box.unmappableText(), QString::fromUtf8("𠮷😀"));
}

TEST(ClipboardTextTest, BoxTextLineEndsBecomeLf)
{
    struct Case {
        std::string box;
        const char* clipboard;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\nb"},        // the editor's own line end
        {"a\nb", "a\nb"},
        {"\r\n\r\n", "\n\n"},
        {"\x95\x5C\r\n\x81\r\n", "表\n\xEF\xBF\xBD\n"},  // a lead byte before CR LF keeps the line end
    };
    for (const Case& c : cases)
        EXPECT_EQ(boxTextToClipboard(c.box), QString::fromUtf8(c.clipboard));

    const std::string text = "\x82\xA0\x82\xA2\r\nabc\r\n\x87\x40";
    // Box text survives a trip to the clipboard and back byte for byte.
    EXPECT_EQ(clipboardToBoxText(boxTextToClipboard(text)).bytes, text);
}

} // namespace
} // namespace zadariv
