/*
 * Tests FontColourDialog by pressing its colour button and reading back its font and colour. The
 * dialog is given a colour-asking callback, so the tests script each answer and record the colour
 * it was asked with, and no real colour picker opens.
 */
#include "app/font_colour_dialog.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zadariv {
namespace {

TEST(FontColourDialog, ColourButtonAsksWithTheCurrentColourAndKeepsTheAnswer)
{
    QFont font(QFontDatabase::families().value(0), 14);
    font.setUnderline(true);
    std::vector<Colour> asked;
    std::optional<Colour> answer = Colour{0x0000FF};
    // The callback logs each initial colour and returns whatever answer holds at that moment, so
    // changing answer between clicks scripts an accept and then a cancel.
    FontColourDialog dialog(font, 0x008000, [&](Colour initial) {
        asked.push_back(initial);
        return answer;
    });
    EXPECT_EQ(dialog.colour(), 0x008000u);

    dialog.colourButton()->click();
    EXPECT_EQ(dialog.colour(), 0x0000FFu);
    answer = std::nullopt; // cancelled: the colour stays
    dialog.colourButton()->click();
    EXPECT_EQ(dialog.colour(), 0x0000FFu);
    EXPECT_EQ(asked, (std::vector<Colour>{0x008000, 0x0000FF}));

    // The font comes back as it was given, effects included.
    EXPECT_EQ(dialog.selectedFont().family(), font.family());
    EXPECT_EQ(dialog.selectedFont().pointSize(), 14);
    EXPECT_TRUE(dialog.selectedFont().underline());
}

TEST(FontColourDialog, MissingFamilyStartsOnTheOneThatDrawsIt)
{
    const QFont missing(QStringLiteral("No Such Family Anywhere"), 11);
    const QString drawn = QFontInfo(missing).family();
    ASSERT_NE(drawn, missing.family());
    FontColourDialog dialog(missing, 0, [](Colour) { return std::nullopt; });
    EXPECT_EQ(dialog.selectedFont().family(), drawn);
    EXPECT_EQ(dialog.selectedFont().pointSize(), 11);
}

} // namespace
} // namespace zadariv
