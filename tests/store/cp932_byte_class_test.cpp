#include "store/cp932.h"

#include <gtest/gtest.h>

namespace zadariv::cp932 {
namespace {

TEST(Cp932ByteClass, ScansFromTheStartOfTheString)
{
    // "表" is 0x95 0x5C: its trail byte is the backslash byte, and a second 0x95 after
    // it is a lead again, which only a scan from the start can tell.
    const std::string text = "a\x95\x5C\x95\x5C\xB1z";
    EXPECT_EQ(byteClassAt(text, 0), ByteClass::Single);
    EXPECT_EQ(byteClassAt(text, 1), ByteClass::Lead);
    EXPECT_EQ(byteClassAt(text, 2), ByteClass::Trail);
    EXPECT_EQ(byteClassAt(text, 3), ByteClass::Lead);
    EXPECT_EQ(byteClassAt(text, 4), ByteClass::Trail);
    EXPECT_EQ(byteClassAt(text, 5), ByteClass::Single); // half-width kana
    EXPECT_EQ(byteClassAt(text, 6), ByteClass::Single);
}

TEST(Cp932ByteClass, LeadAndTrailRanges)
{
    for (int byte = 0; byte < 256; ++byte) {
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(isLeadByte(static_cast<unsigned char>(byte)), lead) << byte;
        EXPECT_EQ(isHalfWidthKana(static_cast<unsigned char>(byte)), byte >= 0xA1 && byte <= 0xDF) << byte;
    }
}

TEST(Cp932ByteClass, LoneLeadByteAtTheEndStaysOneCharacter)
{
    const std::string text = "ab\x82";
    EXPECT_EQ(byteClassAt(text, 2), ByteClass::Lead);
    EXPECT_EQ(characterLength(text, 2), 1u);
    EXPECT_EQ(characterLength(text, 3), 0u);
    EXPECT_EQ(characterStart("\x82\xA0", 1), 0u);
    EXPECT_EQ(characterStart("\x82\xA0", 0), 0u);
}

} // namespace
} // namespace zadariv::cp932
