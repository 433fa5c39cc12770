/*
 * Tests the mapping between box addresses and file names. boxFileName writes a column letter and a
 * three-digit row for columns 1 to 26 and rows 1 to 999, and throws std::out_of_range otherwise.
 * addressOfFileName and addressOfName read any name leniently, with the column from its first
 * character and the row from characters 2 to 4. isBoxName accepts a name only when both read as a
 * valid box.
 */
#include "store/box_name.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zadariv {
namespace {

TEST(BoxFileName, LetterAndThreeDigitRow)
{
    EXPECT_EQ(boxFileName({1, 1}), "A001.txt");
    EXPECT_EQ(boxFileName({2, 42}), "B042.txt");
    EXPECT_EQ(boxFileName({3, 7}), "C007.txt");
    EXPECT_EQ(boxFileName({12, 120}), "L120.txt");
    EXPECT_EQ(boxFileName({26, 999}), "Z999.txt");
}

TEST(BoxFileName, RefusesAddressesThatAreNoBox)
{
    for (const BoxAddress bad : {BoxAddress{0, 1}, BoxAddress{27, 1}, BoxAddress{1, 0}, BoxAddress{1, 1000}, BoxAddress{-1, -1}})
        EXPECT_THROW(boxFileName(bad), std::out_of_range) << bad.column << "," << bad.row;
}

TEST(AddressOfFileName, ReadsNamesTheProgramNeverWrote)
{
    struct Case {
        const char* name;
        BoxAddress expected;
    };
    // Names the program never writes still give an address. A row that is no number falls back to
    // 1, and a first character that is no ASCII letter gives column 0, so range checks are left to
    // callers such as isBoxName.
    const Case cases[] = {
        {"C007.txt", {3, 7}},
        {"c007.TXT", {3, 7}},
        {"/some/folder/b012.txt", {2, 12}},
        {"A1.txt", {1, 1}},     // "1.t" is no number
        {"Apple.txt", {1, 1}},
        {"A1000.txt", {1, 100}}, // only characters 2 to 4 count
        {"A12", {1, 12}},
        {"A", {1, 1}},
        {"Z999.txt", {26, 999}},
        {"A000.txt", {1, 0}},
        {"A-01.txt", {1, -1}},
        {"1001.txt", {0, 1}},
        {".A001.txt", {0, 1}},
        {"\xEF\xBC\xA1" "001.txt", {0, 1}}, // a full-width A in UTF-8 is no column letter
        {"B\x82\xA0.txt", {2, 1}},          // code page 932 bytes where the row should be
        {"", {0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addressOfFileName(std::filesystem::path(c.name)), c.expected) << c.name;
        EXPECT_EQ(addressOfName(c.name), c.expected) << c.name;
    }
    EXPECT_EQ(columnOfFileName("/x/c007.TXT"), 3);
    EXPECT_EQ(rowOfFileName("/x/c007.TXT"), 7);
}

TEST(IsBoxName, ColumnAndRowMustBothNameABox)
{
    EXPECT_TRUE(isBoxName("A001.txt"));
    // Only the first four characters matter, so apple.txt reads as column A, row 1, and z999.doc
    // as Z999; the extension is not checked here.
    EXPECT_TRUE(isBoxName("apple.txt"));
    EXPECT_TRUE(isBoxName("z999.doc"));
    EXPECT_FALSE(isBoxName("A000.txt"));
    EXPECT_FALSE(isBoxName("A-01.txt"));
    EXPECT_FALSE(isBoxName("1001.txt"));
    EXPECT_FALSE(isBoxName("_001.txt"));
}

TEST(BoxAddress, NameAndAddressRoundTripForEveryBox)
{
    for (int column = 1; column <= BoxAddress::columnCount; ++column) {
        for (int row = 1; row <= BoxAddress::rowCount; ++row) {
            const BoxAddress address{column, row};
            // ASSERT stops at the first mismatch, so one wrong mapping does not report thousands
            // of times.
            ASSERT_EQ(addressOfName(boxFileName(address)), address);
        }
    }
}

} // namespace
} // namespace zadariv
