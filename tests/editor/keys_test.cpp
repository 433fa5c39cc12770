/*
 * Checks the editor model's caret and key commands: word moves, Home, End and paging, Delete and
 * Backspace, key-driven selection, and scrolling at the edges of the view. Most tests use a model
 * with default settings. Each test drives the model directly and checks the caret, the top row and
 * the stored lines. Columns count display cells; each double-byte character takes two, the same as
 * its byte count.
 */
#include "editor_test_support.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::configureLikeMainWindow;
using testing::linesOf;
using testing::loadBytes;
using testing::sjis;
using Lines = std::vector<std::string>;

TEST(Keys, WordMoves)
{
    EditorModel model;
    // Row 1 holds "ghi, " in columns 0-4, the two double-byte characters in 5-8, and "jk" in 9-10.
    loadBytes(model, "abc def\r\nghi, " + sjis("漢字") + "jk\r\n", 0);
    model.setCaret({0, 1});
    model.wordLeft();
    // Starting at column 0 of a line, wordLeft goes to the end of the previous line's text, not
    // onto its CR.
    EXPECT_EQ(model.caret(), (Position{7, 0})) << "from the start of a line to the end of the previous one";
    model.wordLeft();
    EXPECT_EQ(model.caret(), (Position{4, 0}));
    model.wordLeft();
    EXPECT_EQ(model.caret(), (Position{0, 0}));
    model.wordLeft();
    // At the start of the text wordLeft stays put.
    EXPECT_EQ(model.caret(), (Position{0, 0}));

    model.wordRight();
    EXPECT_EQ(model.caret(), (Position{4, 0}));
    model.wordRight();
    EXPECT_EQ(model.caret(), (Position{0, 1})) << "a word ending at the CR goes on to the next line";
    model.wordRight();
    EXPECT_EQ(model.caret(), (Position{5, 1})) << "stops at a double-byte character";
    model.wordRight();
    EXPECT_EQ(model.caret(), (Position{7, 1}));
    model.wordRight();
    EXPECT_EQ(model.caret(), (Position{9, 1}));
}

TEST(Keys, WordLeftOnAnIndentedFirstLineEnds)
{
    EditorModel model;
    // The tab becomes a 4-cell indent, so the text "abc" sits in columns 4-6. The text has no line
    // end, so it is the only row.
    loadBytes(model, "\tabc", lmTabsToIndent);
    model.setCaret({7, 0});
    model.wordLeft();
    EXPECT_EQ(model.caret(), (Position{4, 0}));
    // From the start of the text, the indent is passed over and the caret stays on row 0. The
    // column is left unchecked.
    model.wordLeft();
    EXPECT_EQ(model.caret().row, 0);
}

TEST(Keys, HomeEndAndPages)
{
    EditorModel model;
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line\r\n";
    loadBytes(model, text, 0);
    model.setVisibleRows(10);
    model.setCaret({2, 3});
    // Without the flag, End goes to the end of the line: "line" ends at column 4. With the flag it
    // goes to the empty row after the 50 lines.
    model.end(false);
    EXPECT_EQ(model.caret(), (Position{4, 3}));
    model.home(false);
    EXPECT_EQ(model.caret(), (Position{0, 3}));
    model.end(true);
    EXPECT_EQ(model.caret(), (Position{0, 50}));
    model.home(true);
    // With 10 visible rows, a page moves both the caret and the top row by 10.
    model.pageDown();
    EXPECT_EQ(model.caret().row, 10);
    EXPECT_EQ(model.topRow(), 10);
    model.pageUp();
    EXPECT_EQ(model.caret().row, 0);
    EXPECT_EQ(model.topRow(), 0);

    EditorModel shortText;
    loadBytes(shortText, "a\r\nb\r\n", 0);
    shortText.setVisibleRows(10);
    // When the text fits in the view, the top stays at 0 and the caret goes to the last row, the
    // empty one after "b".
    shortText.pageDown();
    EXPECT_EQ(shortText.topRow(), 0);
    EXPECT_EQ(shortText.caret().row, 2);
}

TEST(Keys, DeleteAndBackspace)
{
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, "ab\r\n" + sjis("あい") + "\r\n", 0);
    model.setCaret({2, 0});
    model.deleteKey(false);
    EXPECT_EQ(linesOf(model), (Lines{"ab" + sjis("あい") + "\r", ""})) << "Delete on the CR joins the lines";
    model.setCaret({2, 0});
    // Delete removes the whole double-byte character: two bytes.
    model.deleteKey(false);
    EXPECT_EQ(model.GetLine(0), "ab" + sjis("い") + "\r");

    // The caret stayed at column 2 after the Delete, so Backspace removes the 'b'.
    model.backspaceKey(false);
    EXPECT_EQ(model.GetLine(0), "a" + sjis("い") + "\r");
    EXPECT_EQ(model.caret(), (Position{1, 0}));
    model.setCaret({0, 0});
    // Backspace at the very start of the text changes nothing.
    model.backspaceKey(false);
    EXPECT_EQ(model.GetLine(0), "a" + sjis("い") + "\r");

    model.selection().SetAnchorA({1, 0});
    model.selection().SetAnchorB({3, 0});
    model.setCaret({3, 0});
    model.backspaceKey(false);
    EXPECT_EQ(model.GetLine(0), "a\r") << "with a selection only the selection goes";

    model.setReadOnly(true);
    // A read-only model still moves the caret left on Backspace but keeps the text.
    model.setCaret({1, 0});
    model.backspaceKey(false);
    EXPECT_EQ(model.GetLine(0), "a\r");
    EXPECT_EQ(model.caret(), (Position{0, 0}));
}

TEST(Keys, CtrlBackspaceOutdentsAsItsOwnUndoStep)
{
    EditorModel model;
    configureLikeMainWindow(model);
    // Two tabs become indent 8. The x is inserted first so that the following Undo can show it
    // reverses only the outdent.
    loadBytes(model, "\t\ttext\r\n", lmTabsToIndent);
    model.setCaret({8, 0});
    model.InsertText("x");
    model.setCaret({8, 0});
    // With the control flag, Backspace takes one 4-cell step off the indent instead of deleting
    // text.
    model.backspaceKey(true);
    EXPECT_EQ(model.LineAttr(0).indent, 4);
    EXPECT_EQ(model.caret(), (Position{4, 0}));
    EXPECT_EQ(model.GetLine(0), "xtext\r");
    model.Undo();
    EXPECT_EQ(model.LineAttr(0).indent, 8);
    EXPECT_EQ(model.GetLine(0), "xtext\r");
}

TEST(Keys, ShiftSelectionFollowsTheCaretAndAPlainMoveCollapsesIt)
{
    EditorModel model;
    loadBytes(model, "abcdef\r\n", 0);
    // The anchor is set at the caret. Each move reported with true extends the selection to the
    // new caret, and a move reported with false collapses it.
    model.beginKeySelection();
    for (int i = 0; i < 3; ++i) {
        model.caretRight();
        model.caretMovedByKey(true);
    }
    EXPECT_EQ(model.selection().SelStart(), (Position{0, 0}));
    EXPECT_EQ(model.selection().SelEnd(), (Position{3, 0}));
    model.caretRight();
    model.caretMovedByKey(false);
    EXPECT_FALSE(model.selection().HasStream());
    EXPECT_EQ(model.caret(), (Position{4, 0}));
}

TEST(Keys, UpAndDownScrollAtTheEdges)
{
    EditorModel model;
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "l\r\n";
    loadBytes(model, text, 0);
    model.setVisibleRows(10);
    // With 10 visible rows, reaching row 9 has already scrolled by one row; going back up to row 0
    // brings the top back to 0.
    for (int i = 0; i < 9; ++i)
        model.caretDown();
    EXPECT_EQ(model.caret().row, 9);
    EXPECT_EQ(model.topRow(), 1);
    for (int i = 0; i < 9; ++i)
        model.caretUp();
    EXPECT_EQ(model.caret().row, 0);
    EXPECT_EQ(model.topRow(), 0);
}

} // namespace
} // namespace zadariv
