/*
 * Checks that an input-method composition, laid out before it is committed, looks like the
 * editor's text after the same commit. Each case sets up two models the same way from CP932 text.
 * It lays out the composition over one model and inserts it into the other, then compares rows,
 * character cells and the end cursor. Further tests map layout rows back to model rows and keep a
 * two-cell character's width. They also place the cursor and check that a very long paragraph is
 * only partly re-cut.
 */
#include "editor/view/preedit_layout.h"

#include "store/cp932_codec.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zadariv {
namespace {

std::string sjis(const char* utf8) { return cp932::encode(QString::fromUtf8(utf8)).bytes; }

// One entry per character of a UTF-8 literal, as the widget hands them over.
std::vector<std::string> characters(const char* utf8)
{
    std::vector<std::string> result;
    const QString text = QString::fromUtf8(utf8);
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken whole so a character outside the basic plane becomes one
        // entry, not two halves.
        const qsizetype units = text[i].isHighSurrogate() ? 2 : 1;
        result.push_back(cp932::encode(QStringView(text).mid(i, units)).bytes);
        i += units;
    }
    return result;
}

void configure(EditorModel& model, int wrap, const char* utf8)
{
    // Both models of a case go through this, so their wrap position, options and tab size are the
    // same.
    model.setDefWrapPos(wrap);
    model.setOptions(kMainWindowOptions);
    model.setTabSize(4);
    std::istringstream in(sjis(utf8));
    model.LoadFromStream(in, 0);
}

std::vector<std::string> linesOf(const EditorModel& model)
{
    std::vector<std::string> lines;
    for (int row = 0; row < model.LineCount(); ++row)
        lines.emplace_back(model.GetLine(row));
    return lines;
}

// The composed view, row by row, with the model's rows around the composed ones.
std::vector<std::string> viewOf(const EditorModel& model, const PreeditLayout& layout)
{
    std::vector<std::string> lines;
    // sourceOf tells, for each view row, whether to read the layout's own composed line or a model
    // line, and viewLineCount gives how many rows there are.
    for (int row = 0; row < layout.viewLineCount(model.LineCount()); ++row) {
        const PreeditLayout::Source source = layout.sourceOf(row);
        lines.emplace_back(source.composed ? std::string_view(layout.line(source.index)) : model.GetLine(source.index));
    }
    return lines;
}

// The composition must look exactly like the text after the commit: the same display
// lines, and each composed character in the cells the committed one takes.
struct CommitCase {
    const char* name;
    const char* text;
    int wrap;
    Position caret;
    const char* composition;
    bool insert = true;
    Position selectFrom = {0, 0}; // a stream selection from here to the caret, when not the caret
};

class PreeditLayoutMatchesCommit : public ::testing::TestWithParam<CommitCase> {};

TEST_P(PreeditLayoutMatchesCommit, LinesAndCellsAreThoseOfTheCommittedText)
{
    const CommitCase& c = GetParam();
    EditorModel model;
    configure(model, c.wrap, c.text);
    model.setCaret(c.caret);
    model.setInsertMode(c.insert);
    const auto select = [&](EditorModel& target) {
        // A selection starting at {0, 0} is read as no selection, so no case can select from the
        // very start of the text.
        if (c.selectFrom == Position{0, 0})
            return;
        target.selection().SetAnchorB(c.selectFrom);
        target.selection().SetAnchorA(c.caret);
    };
    select(model);
    const std::vector<std::string> composed = characters(c.composition);
    const PreeditLayout layout(model, composed, 40);

    // The committed model is the reference: the same text, caret, mode and selection, with the
    // composition inserted as real text.
    EditorModel committed;
    configure(committed, c.wrap, c.text);
    committed.setCaret(c.caret);
    committed.setInsertMode(c.insert);
    select(committed);
    committed.InsertText(sjis(c.composition));

    EXPECT_EQ(viewOf(model, layout), linesOf(committed));
    ASSERT_EQ(layout.characters().size(), composed.size());
    // Each composed character must sit at a column of the committed row that holds its own bytes,
    // and take one cell per CP932 byte.
    for (std::size_t i = 0; i < composed.size(); ++i) {
        const Cell at = layout.characters()[i].at;
        ASSERT_LT(at.row, committed.LineCount()) << i;
        const std::string form = committed.displayFormOf(at.row);
        EXPECT_EQ(form.substr(static_cast<std::size_t>(at.column), composed[i].size()), composed[i]) << "character " << i;
        EXPECT_EQ(layout.characters()[i].cells, static_cast<int>(composed[i].size()));
    }
    // The composition's end is where the caret stands after the commit.
    const Cell end = layout.cursorAt(static_cast<int>(composed.size()));
    const Position caret = committed.caret();
    if (caret.row == end.row)
        EXPECT_EQ(end.column, caret.column);
    else // at a cut the caret goes on to the next row's start
        EXPECT_EQ(caret.row, end.row + 1);
}

// The name field becomes each case's test name. Positions are column then row, and \r ends a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreeditLayoutMatchesCommit,
    ::testing::Values(
        CommitCase{"MiddleOfALinePushesTheRestRight", "abcd\rnext", 20, {2, 0}, "あい"},
        CommitCase{"LongCompositionIsCutAtTheWrapPosition", "abcdef\rnext", 10, {6, 0}, "私は日本語を話す"},
        CommitCase{"TextAfterTheCaretMovesToTheNextRow", "abcdefgh\rnext", 10, {2, 0}, "日本語"},
        CommitCase{"ClosingPunctuationIsNotCutToARowStart", "あいう\r", 10, {6, 0}, "えお。"},
        CommitCase{"StartOfAContinuationLineJoinsTheLineAbove", "abcdefghijklmn\rz", 10, {0, 1}, "日本"},
        CommitCase{"EndOfTheText", "ab", 10, {2, 0}, "にほんごをにゅうりょく"},
        CommitCase{"EmptyText", "", 10, {0, 0}, "にほんご"},
        CommitCase{"OverwriteModeCoversTheFollowingText", "abcdefg\r", 20, {1, 0}, "日本", false},
        CommitCase{"SecondParagraphLeavesTheFirstAlone", "abc\rdefghijk\rxyz", 10, {3, 1}, "日本語で"},
        CommitCase{"AReconvertedSelectionGivesWay", "ab記者cd\r", 20, {6, 0}, "汽車", true, {2, 0}},
        CommitCase{"ASelectionAcrossACutGivesWay", "abcdefghijklmn\r", 10, {2, 1}, "日本", true, {8, 0}}),
    [](const ::testing::TestParamInfo<CommitCase>& info) { return std::string(info.param.name); });

TEST(PreeditLayoutTest, RowsAfterTheParagraphMoveDownByTheRowsItGained)
{
    EditorModel model;
    configure(model, 10, "abcdef\rsecond\rthird");
    model.setCaret({6, 0});
    // Six bytes plus five two-byte characters make 16, beyond the wrap of 10, so the one model row
    // becomes two layout rows and later rows move down by one.
    const PreeditLayout layout(model, characters("日本語です"), 40);
    EXPECT_EQ(layout.firstRow(), 0);
    EXPECT_EQ(layout.replacedRows(), 1);
    EXPECT_EQ(layout.rowCount(), 2);
    EXPECT_EQ(layout.sourceOf(0), (PreeditLayout::Source{true, 0}));
    EXPECT_EQ(layout.sourceOf(1), (PreeditLayout::Source{true, 1}));
    EXPECT_EQ(layout.sourceOf(2), (PreeditLayout::Source{false, 1}));
    EXPECT_EQ(layout.sourceOf(3), (PreeditLayout::Source{false, 2}));
    EXPECT_EQ(layout.viewLineCount(model.LineCount()), model.LineCount() + 1);
    // The model is untouched.
    EXPECT_EQ(model.GetLine(0), "abcdef\r");
}

TEST(PreeditLayoutTest, AStandInKeepsTheWidthOfACharacterTheCodePageCannotHold)
{
    EditorModel model;
    configure(model, 20, "ab\r");
    model.setCaret({1, 0});
    // The widget stands a wide emoji in as a full-width question mark: two cells.
    const PreeditLayout layout(model, {sjis("あ"), sjis("？"), sjis("い")}, 40);
    ASSERT_EQ(layout.characters().size(), 3u);
    EXPECT_EQ(layout.characters()[1].at, (Cell{3, 0}));
    EXPECT_EQ(layout.characters()[1].cells, 2);
    EXPECT_EQ(layout.characters()[2].at, (Cell{5, 0}));
    EXPECT_EQ(layout.line(0), "a" + sjis("あ？い") + "b\r");
}

TEST(PreeditLayoutTest, CursorStandsBeforeTheCharacterItNames)
{
    EditorModel model;
    configure(model, 10, "abcdefgh\r");
    model.setCaret({8, 0});
    // に fills columns 8–9 of the 10-wide row, so the cursor before ほ is at the next row's start,
    // and after ご it is three two-byte characters in, column 6.
    const PreeditLayout layout(model, characters("にほんご"), 40);
    EXPECT_EQ(layout.cursorAt(0), (Cell{8, 0}));
    EXPECT_EQ(layout.cursorAt(1), (Cell{0, 1}));
    EXPECT_EQ(layout.cursorAt(4), (Cell{6, 1}));
}

TEST(PreeditLayoutTest, OnlyTheRowsAskedForAreReCutInAVeryLongParagraph)
{
    EditorModel model;
    configure(model, 10, "");
    model.InsertText(std::string(400, 'x'));
    ASSERT_GT(model.LineCount(), 30); // the word is cut into many short rows
    model.setCaret({0, 0});
    // With 5 as the last argument fewer than half the model's rows are replaced, yet the first
    // three layout rows still match the committed text.
    const PreeditLayout layout(model, characters("あ"), 5);
    EXPECT_LT(layout.replacedRows(), model.LineCount() / 2);
    // The rows in view are those of the commit.
    EditorModel committed;
    configure(committed, 10, "");
    committed.InsertText(std::string(400, 'x'));
    committed.setCaret({0, 0});
    committed.InsertText(sjis("あ"));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(layout.line(row), committed.GetLine(row)) << row;
    // The view still holds every row.
    EXPECT_EQ(layout.viewLineCount(model.LineCount()), model.LineCount() + layout.rowCount() - layout.replacedRows());
}

} // namespace
} // namespace zadariv
