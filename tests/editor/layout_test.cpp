/*
 * Checks how the editor model cuts paragraphs into display lines at wrap position 76, and how
 * edits re-cut them. It covers Japanese punctuation and brackets, Latin words, digits, very long
 * paragraphs, the widest-line width, switching AutoFormat off, and Enter and Tab. Paragraphs are
 * loaded with a CR LF ending and cut on load. The tests compare line lengths in bytes, which for
 * the double-byte characters used here equal cells, and check that the joined lines give back the
 * text unchanged.
 */
#include "editor_test_support.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::configureLikeMainWindow;
using testing::linesOf;
using testing::loadBytes;
using testing::sjis;

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Loads one paragraph cut at wrap position 76 with the main window's rules.
std::vector<std::string> cut(const std::string& paragraph)
{
    // Each call uses a fresh model, so no case sees the layout of another.
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, paragraph + "\r\n", lmTabsToIndent | lmReflow);
    return linesOf(model);
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line;
    return text;
}

// firstLineBytes is the byte length of the first display line after the cut.
struct WrapCase {
    const char* name;
    std::string paragraph;
    std::size_t firstLineBytes;
};

TEST(Layout, BreakPositionsAtWrapPosition76)
{
    const std::string a = sjis("あ");
    const std::vector<WrapCase> cases = {
        {"full stop on cells 76-77 hangs", repeat(a, 38) + sjis("。") + repeat(sjis("い"), 10), 78},
        {"four full stops cannot hang", repeat(a, 37) + sjis("か。。。。") + repeat(sjis("い"), 10), 74},
        {"opening bracket at 74-75 moves down", repeat(a, 37) + sjis("「い」") + repeat(sjis("う"), 10), 74},
        {"word starting 11 cells before moves whole", std::string(65, '=') + "abcdefghijklmnopq", 65},
        {"word starting 10 cells before moves whole", std::string(66, '=') + "abcdefghijklmnopq", 66},
        {"longer word breaks where the budget ends", std::string(60, '=') + "abcdefghijklmnopqrstuvwxyz", 65},
        {"digits are no word", std::string(72, '=') + "1234567890", 76},
        {"closing bracket hangs", std::string(75, '=') + ")" + std::string(10, '='), 76},
    };
    for (const auto& c : cases) {
        const auto lines = cut(c.paragraph);
        // At least two display lines plus the empty row after the final CR.
        ASSERT_GE(lines.size(), 3u) << c.name;
        EXPECT_EQ(lines[0].size(), c.firstLineBytes) << c.name;
        // Soft lines carry no CR, so joining them gives the paragraph with its single final CR,
        // with no byte added or lost.
        EXPECT_EQ(joined(lines), c.paragraph + "\r") << c.name;
        EXPECT_EQ(lines.back(), "") << c.name;
    }
}

TEST(Layout, LineOfExactlyTheWrapWidthKeepsItsCr)
{
    // 76 bytes of text plus the CR stay one line, and no empty soft line follows.
    EXPECT_EQ(cut(std::string(76, '=')), (std::vector<std::string>{std::string(76, '=') + "\r", ""}));
}

TEST(Layout, LongDoubleByteParagraphCutsOnCharacterBoundaries)
{
    // 9 characters of 2 bytes, 40 times over, make 720 bytes. Every full line must end on a
    // character boundary, which the even-length check shows.
    const std::string paragraph = repeat(sjis("漢字かな交じり文。"), 40);
    const auto lines = cut(paragraph);
    EXPECT_EQ(joined(lines), paragraph + "\r");
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 78u);
        EXPECT_GE(lines[i].size(), 66u);
        EXPECT_EQ(lines[i].size() % 2, 0u) << "a double-byte character was split on line " << i;
    }
}

TEST(Layout, EditsRecutTheFollowingSoftLinesUpToTheHardLine)
{
    EditorModel model;
    configureLikeMainWindow(model);
    const std::string paragraph = std::string(200, '=');
    const std::string next = "tail\r";
    // The 200 '=' load as 76 + 76 + 48, plus the CR on the third line.
    loadBytes(model, paragraph + "\r\n" + next + "\n", lmReflow);
    ASSERT_EQ(model.LineCount(), 5); // 76 + 76 + 48, tail, empty

    model.setCaret({10, 0});
    model.InsertText("ABC");
    EXPECT_EQ(model.GetLine(0).size(), 76u);
    EXPECT_EQ(model.GetLine(1).size(), 76u);
    // 203 bytes re-cut as 76 + 76 + 51, and the CR makes 52.
    EXPECT_EQ(model.GetLine(2).size(), 52u);
    EXPECT_EQ(model.GetLine(3), "tail\r");
    EXPECT_EQ(model.caret(), (Position{13, 0}));

    // Deleting pulls text back up.
    model.selection().SetAnchorA({0, 0});
    model.selection().SetAnchorB({40, 0});
    model.DeleteSelection();
    EXPECT_EQ(model.GetLine(0).size(), 76u);
    EXPECT_EQ(model.GetLine(1).size(), 76u);
    // Taking 40 leaves 163 = 76 + 76 + 11, so the third line pulls back to 11 '=' and its CR.
    EXPECT_EQ(model.GetLine(2), std::string(11, '=') + "\r");
    EXPECT_EQ(model.GetLine(3), "tail\r");
    EXPECT_EQ(model.caret(), (Position{0, 0}));
}

// A paragraph far longer than the wrap width (here: a file without any line end) is cut
// in one pass; the text survives, the lines fit and one undo step restores it.
TEST(Layout, TypingIntoAHugeParagraphCutsItWhole)
{
    EditorModel model;
    configureLikeMainWindow(model);
    std::string text;
    while (text.size() < 300000)
        text += sjis("長い段落の文章、") + "word ";
    loadBytes(model, text, lmTabsToIndent);
    ASSERT_EQ(model.LineCount(), 5);
    const auto before = linesOf(model);

    model.setCaret({0, 0});
    model.InsertText("X");
    EXPECT_EQ(model.Text(), "X" + text);
    EXPECT_EQ(model.caret(), (Position{1, 0}));
    for (int row = 0; row + 1 < model.LineCount(); ++row)
        ASSERT_LE(model.GetLine(row).size(), 82u) << row;
    EXPECT_GT(model.LineCount(), 3500);

    // One Undo restores the whole cut as a single step.
    model.Undo();
    EXPECT_EQ(linesOf(model), before);
}

TEST(Layout, WidestLineFollowsTheTextThroughACutAndItsUndo)
{
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, "short\r\n" + std::string(300, 'x') + "\r\n", 0);
    // 300 'x' plus the CR are 301 stored bytes, and the width is 2 more. The check after the cut
    // shows the same +2 rule.
    ASSERT_EQ(model.widestLineWidth(), 303);

    model.setCaret({300, 1});
    model.InsertText("y");
    std::size_t longest = 0;
    for (const std::string& line : linesOf(model))
        longest = std::max(longest, line.size());
    ASSERT_LE(longest, 80u);
    EXPECT_EQ(model.widestLineWidth(), static_cast<int>(longest) + 2);

    model.Undo();
    EXPECT_EQ(model.widestLineWidth(), 303);
    model.setCaret({0, 1});
    model.SelectAll();
    model.DeleteSelection();
    EXPECT_LE(model.widestLineWidth(), 2);
}

TEST(Layout, WithoutAutoFormatNothingIsCut)
{
    EditorModel model;
    configureLikeMainWindow(model);
    // Clears only the AutoFormat bit from the main window's options, so lmReflow has nothing to
    // cut with.
    model.setOptions(kMainWindowOptions & ~static_cast<TAFEditOptions>(aoAutoFormat));
    loadBytes(model, std::string(300, 'x') + "\r\n", lmReflow);
    EXPECT_EQ(linesOf(model), (std::vector<std::string>{std::string(300, 'x') + "\r", ""}));
}

TEST(Layout, EnterCopiesLeadingBlanksBeforeTheCaret)
{
    EditorModel model;
    configureLikeMainWindow(model);
    // Each full-width space is 2 bytes, so the blanks take columns 0-3.
    const std::string spaces = sjis("　　");
    loadBytes(model, spaces + sjis("本文") + "\r\n", lmTabsToIndent);

    model.setCaret({0, 0});
    // With the caret before the blanks, Enter copies nothing and only opens an empty line above.
    model.Enter();
    EXPECT_EQ(linesOf(model), (std::vector<std::string>{"\r", spaces + sjis("本文") + "\r", ""}));

    model.setCaret({4, 1});
    // The blanks before the caret are copied onto the new line, and the caret lands after them at
    // column 4.
    model.Enter();
    EXPECT_EQ(model.GetLine(1), spaces + "\r");
    EXPECT_EQ(model.GetLine(2), spaces + sjis("本文") + "\r");
    EXPECT_EQ(model.caret(), (Position{4, 2}));

    // Without aoAutoJpnIndent, full-width spaces do not count as indentation to copy.
    model.setOptions(aoAutoFormat | aoAutoIndent);
    model.setCaret({4, 2});
    model.Enter();
    EXPECT_EQ(model.GetLine(3), sjis("本文") + "\r") << "full-width spaces are copied only with aoAutoJpnIndent";
}

TEST(Layout, EnterBreaksTheLineEvenInOverwriteMode)
{
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, "  abcd\r\n", 0);
    model.setInsertMode(false);
    model.setCaret({4, 0});
    model.Enter();
    // The two ASCII leading spaces are copied onto the new line, and the mode stays overwrite.
    EXPECT_EQ(linesOf(model), (std::vector<std::string>{"  ab\r", "  cd\r", ""}));
    EXPECT_FALSE(model.insertMode());
}

TEST(Layout, TabAtTheStartOfTheTextIndentsTheLine)
{
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, "abc\r\n", 0);
    model.setCaret({0, 0});
    model.Tab();
    EXPECT_EQ(model.GetLine(0), "abc\r");
    EXPECT_EQ(model.LineAttr(0).indent, 4);
    EXPECT_EQ(model.caret(), (Position{4, 0}));
    EXPECT_TRUE(model.Edited());

    model.Undo();
    EXPECT_EQ(model.LineAttr(0).indent, 0);
    EXPECT_FALSE(model.Edited());

    // Bounded so that 8 cells remain before the wrap position; the caret stays on the text.
    model.LineAttr(0).wrapPos = 14;
    for (int i = 0; i < 3; ++i)
        model.Tab();
    EXPECT_EQ(model.LineAttr(0).indent, 6);
    EXPECT_EQ(model.caret(), (Position{6, 0}));

    // Inside the indent the Tab key inserts spaces to the next tab stop.
    model.setCaret({2, 0});
    // Inside the indent, Tab inserts blank text instead of deepening the indent. Column 2 gets two
    // spaces.
    model.Tab();
    EXPECT_EQ(model.GetLine(0), "  abc\r");
}

TEST(Layout, TabInsertsATabByteWithoutTabToSpaces)
{
    EditorModel model;
    configureLikeMainWindow(model);
    model.setOptions(aoAutoFormat);
    loadBytes(model, "abc\r\n", 0);
    model.setCaret({1, 0});
    model.Tab();
    EXPECT_EQ(model.GetLine(0), "a\tbc\r");
    // The tab is one byte but reaches the stop at cell 4, so the caret column is 4 while the text
    // has 2 bytes before it.
    EXPECT_EQ(model.caret(), (Position{4, 0}));
}

TEST(Layout, WordBreakHandlerDecidesAlone)
{
    EditorModel model;
    configureLikeMainWindow(model);
    // A handler that returns a value overrides the built-in rules: every line is cut after 10
    // bytes.
    model.breaker().wordBreak = [](std::string_view, int) -> std::optional<int> { return 10; };
    loadBytes(model, std::string(100, 'x') + "\r\n", lmReflow);
    EXPECT_EQ(model.GetLine(0), std::string(10, 'x'));
    // An answer outside the line is kept inside it.
    model.breaker().wordBreak = [](std::string_view, int) -> std::optional<int> { return 100000; };
    // An answer of 100000 is clamped to the 100-byte length of the line.
    EXPECT_EQ(model.WrapPosition(std::string(100, 'x'), 76, 2), 100);
}

} // namespace
} // namespace zadariv
