/*
 * Tests how a box's file facts decide its cell look: existence, readability, protection, mark and
 * age. ageColour and markColour pick the background, and boxCellLook combines them with the
 * caption and the protection text colour. applyBoxCellLook then writes a look into a CellModel.
 * Days are doubles, "today" is fixed, and a box's age is today minus its modified day.
 */
#include "grid/box_cell_look.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

constexpr double today = 20000.0; // some local midnight, in days
// One hour as a fraction of a day, so -2 * hour is a file changed two hours after today's
// midnight.
constexpr double hour = 1.0 / 24;

// Gives each slot its own colour, so a test can see which slot a mark picked: slot 0 is 0x100042
// and slot 4 is 0x500042.
UserColours someUserColours()
{
    UserColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0x100000u * static_cast<std::uint32_t>(i + 1) + 0x42;
    return colours;
}

// Builds an existing box captioned "caption" that was modified ageDays before today. A negative
// age means a clock in the future, and an age of 8.0 gives modifiedDay 19992.
BoxFileFacts box(double ageDays, std::optional<char> mark = std::nullopt, bool protectedBox = false)
{
    BoxFileFacts facts;
    facts.exists = true;
    facts.head.caption = "caption";
    facts.head.mark = mark;
    facts.protectedBox = protectedBox;
    facts.modifiedDay = today - ageDays;
    return facts;
}

TEST(BoxCellLook, AgeBandsAtTheirBoundaries)
{
    // Only an age of exactly 0 gets 0x00FFFF. Anything under 8 days, including future times and
    // 1e-6, gets 0x90FFFF. From 8 up to 32 days gives 0xB0FFFF, from 32 up to 367 gives 0xD0FFFF,
    // and 367 or more gives 0xF0FFFF.
    const struct {
        double age;
        std::uint32_t background;
        const char* what;
    } cases[] = {
        {0.0, 0x00FFFF, "exactly today's midnight"},
        {-2 * hour, 0x90FFFF, "two hours after today's midnight"},
        {-23.9 * hour, 0x90FFFF, "late tonight"},
        {-1.0, 0x90FFFF, "tomorrow: a clock in the future"},
        {-30.0, 0x90FFFF, "a month in the future"},
        {1e-6, 0x90FFFF, "just before today's midnight"},
        {7.9, 0x90FFFF, "7.9 days"},
        {8.0, 0xB0FFFF, "8 days"},
        {31.99, 0xB0FFFF, "31.99 days"},
        {32.0, 0xD0FFFF, "32 days"},
        {366.9, 0xD0FFFF, "366.9 days"},
        {367.0, 0xF0FFFF, "367 days"},
        {5000.0, 0xF0FFFF, "years"},
    };
    // Checks ageColour directly and again through boxCellLook with no mark, so the two must agree.
    for (const auto& c : cases) {
        EXPECT_EQ(ageColour(c.age), c.background) << c.what;
        EXPECT_EQ(boxCellLook(box(c.age), today, someUserColours()).background, c.background) << c.what;
    }
}

TEST(BoxCellLook, MarksAreCaseSensitiveAndUnknownOnesKeepTheAgeColour)
{
    const UserColours user = someUserColours();
    // Upper-case letters take fixed colours, and '1' to '9' then 'a' to 'c' take user slots 0 to
    // 11. Marks are case-sensitive, so 'r', 'C', '0' and a lead byte give no colour.
    const struct {
        char mark;
        std::optional<std::uint32_t> background;
    } cases[] = {
        {'R', 0x0000FF}, {'G', 0x008000}, {'O', 0x008080}, {'N', 0x800000}, {'P', 0x800080},
        {'T', 0x808000}, {'L', 0x00FF00}, {'W', 0xFFFFFF}, {'F', 0xFF00FF}, {'A', 0xFFFF00},
        {'Y', 0x00FFFF}, {'S', 0xC0C0C0}, {'1', user[0]},  {'5', user[4]},  {'9', user[8]},
        {'a', user[9]},  {'b', user[10]}, {'c', user[11]}, {'0', std::nullopt}, {'Z', std::nullopt},
        {'r', std::nullopt}, {'d', std::nullopt}, {'C', std::nullopt}, {'!', std::nullopt},
        {'\x82', std::nullopt}, // lead byte of a double-byte character after "!"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(markColour(c.mark, user), c.background) << c.mark;
        const BoxCellLook look = boxCellLook(box(40.0, c.mark), today, user);
        // An unknown mark falls back to the age colour, and 40 days lands in the 0xD0FFFF band.
        EXPECT_EQ(look.background, c.background.value_or(0xD0FFFF)) << c.mark;
        EXPECT_EQ(look.text, "caption");
        EXPECT_FALSE(look.textColour) << "only protection sets the text colour";
    }
}

TEST(BoxCellLook, ProtectedBoxKeepsItsMarkAndTurnsItsTextDarkRed)
{
    // Protection leaves the mark's background and sets the text colour to 0x000080.
    const BoxCellLook red = boxCellLook(box(3.0, 'R', true), today, someUserColours());
    EXPECT_EQ(red.background, 0x0000FFu);
    EXPECT_EQ(red.textColour, 0x000080u);

    const BoxCellLook aged = boxCellLook(box(100.0, std::nullopt, true), today, someUserColours());
    EXPECT_EQ(aged.background, 0xD0FFFFu);
    EXPECT_EQ(aged.textColour, 0x000080u);
}

TEST(BoxCellLook, MissingAndUnreadableBoxes)
{
    // For a missing box the stale caption is dropped: the text is empty, the background is white
    // and no text colour is set.
    BoxFileFacts missing;
    missing.exists = false;
    missing.head.caption = "stale";
    const BoxCellLook none = boxCellLook(missing, today, someUserColours());
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(none.background, 0xFFFFFFu);
    EXPECT_FALSE(none.textColour);

    // An unreadable box shows "I/O ERR" on 0x0000FF even though it has mark 'G' and protection.
    BoxFileFacts broken = box(2.0, 'G', true);
    broken.readable = false;
    const BoxCellLook error = boxCellLook(broken, today, someUserColours());
    EXPECT_EQ(error.text, "I/O ERR");
    EXPECT_EQ(error.background, 0x0000FFu);
}

TEST(BoxCellLook, ApplyingChangesTextAndBackgroundButNotWeight)
{
    // The weight and text colour are set beforehand so the test can tell which of them
    // applyBoxCellLook overwrites.
    CellModel model(27, 100);
    model.setFontColour(0x222222);
    model.setWeight(3, 4, 2);
    model.setTextColour(3, 4, 0xFF0000);

    applyBoxCellLook(model, 3, 4, boxCellLook(box(10.0, 'N'), today, someUserColours()));
    EXPECT_EQ(model.text(3, 4), "caption");
    EXPECT_EQ(model.background(3, 4), 0x800000u);
    EXPECT_EQ(model.weight(3, 4), 2);
    // A look without a text colour leaves the cell's earlier 0xFF0000 in place.
    EXPECT_EQ(model.textColour(3, 4), 0xFF0000u);

    applyBoxCellLook(model, 3, 4, boxCellLook(box(10.0, std::nullopt, true), today, someUserColours()));
    // The protected look does carry a text colour, so it replaces the earlier one, while the
    // weight stays at 2.
    EXPECT_EQ(model.textColour(3, 4), 0x000080u);
    EXPECT_EQ(model.weight(3, 4), 2);
}

} // namespace
} // namespace zadariv
