#include "editor/view/input_method_line.h"

#include "store/cp932_codec.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

std::string sjis(const QString& text) { return cp932::encode(text).bytes; }

TEST(InputMethodLineTest, UnitsAndBytesMapBothWays)
{
    // ASCII, a double-byte character, half-width kana, a tab and a lone lead byte.
    const std::string bytes = "a" + sjis(QStringLiteral("日ｶ")) + "\t\x81";
    const InputMethodLine line(bytes, 0);
    ASSERT_EQ(line.text().size(), 5);
    EXPECT_EQ(line.text().left(4), QStringLiteral("a日ｶ\t"));
    const int offsets[] = {0, 1, 3, 4, 5, 6};
    for (int index = 0; index <= 5; ++index)
        EXPECT_EQ(line.offsetOfIndex(index), offsets[index]) << index;
    EXPECT_EQ(line.indexOfOffset(2), 1); // the trail byte belongs to 日
    EXPECT_EQ(line.indexOfOffset(3), 2);
    EXPECT_EQ(line.indexOfOffset(99), 5);
    EXPECT_EQ(line.offsetOfIndex(-4), 0);
}

TEST(InputMethodLineTest, ALongLineIsTakenOnlyNearTheCaret)
{
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += i % 3 == 0 ? std::string("x") : sjis(QStringLiteral("語"));
    const int caret = 50001; // the start of a character well inside the line
    const InputMethodLine line(bytes, caret, 100);
    EXPECT_LE(line.text().size(), 200);
    EXPECT_GE(line.text().size(), 50);
    const int index = line.indexOfOffset(caret);
    EXPECT_EQ(line.offsetOfIndex(index), caret);
    // Every unit taken starts on a whole character of the line.
    for (int i = 0; i < line.text().size(); ++i) {
        const int offset = line.offsetOfIndex(i);
        const QChar expected = bytes[static_cast<std::size_t>(offset)] == 'x' ? QChar(u'x') : QChar(u'語');
        ASSERT_EQ(line.text()[i], expected) << i;
    }
}

} // namespace
} // namespace zadariv
