#include "shell/full_width.h"

#include "store/cp932_codec.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

std::string sjis(const char* utf8)
{
    const cp932::Encoded encoded = cp932::encode(QString::fromUtf8(utf8));
    EXPECT_TRUE(encoded.lossless()) << utf8;
    return encoded.bytes;
}

TEST(FullWidth, TheTableHoldsTheFullWidthFormOfEveryPrintableAsciiCharacterInOrder)
{
    // Decoded by the system's converter, not by the table's own notes.
    const std::string expected = sjis("　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠"
                                      "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿｀"
                                      "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝￣");
    std::string table;
    for (const std::uint16_t code : fullWidthTable()) {
        table += static_cast<char>(code >> 8);
        table += static_cast<char>(code & 0xFF);
    }
    EXPECT_EQ(table, expected);

    std::string ascii;
    for (char c = ' '; c <= '~'; ++c)
        ascii += c;
    EXPECT_EQ(toHalfWidth(expected), ascii);
}

TEST(FullWidth, OnlyFullWidthAsciiIsConverted)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"ＡＢＣ　１２３", "ABC 123"},
        {"aＢc-－ 　", "aBc--  "},
        {"￥”’￣", "\\\"'~"},
        {"Ｃ：￥ｄａｔａ￥", "C:\\data\\"},
        // Kana, kanji and full-width forms outside the table stay as they are.
        {"カタカナとｶﾀｶﾅ、漢字。", "カタカナとｶﾀｶﾅ、漢字。"},
        {"「Ｑ」～〜①", "「Q」～〜①"},
        // Trail bytes that are ASCII letters or signs: ソ is 83 5C, 表 is 95 5C.
        {"ソ表示", "ソ表示"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toHalfWidth(sjis(c.text)), sjis(c.expected)) << c.text;
}

TEST(FullWidth, CharactersAreFoundFromTheStartSoATrailByteNeverStartsOne)
{
    // メ is 83 81: its trail byte and the "@" after it read like the ideographic space.
    EXPECT_EQ(toHalfWidth("\x83\x81@"), "\x83\x81@");
    // A lead byte at the very end has no trail and stays.
    EXPECT_EQ(toHalfWidth("\x82\x60\x82"), "A\x82");
}

} // namespace
} // namespace zadariv
