/*
 * Tests for the editor model's line store: how text is split into CR-ended lines, laid out with
 * tabs, wrapping and Shift-JIS double-byte characters, and how edits, selections, colour lists and
 * observer hooks behave. Each test builds an EditorModel, usually fills it through loadBytes or
 * InsertText, and checks the lines through linesOf and GetLine, the caret, display forms or undo
 * state. The free functions displayForm, DisplayColumnToOffset, OffsetToDisplayColumn and
 * ExpandTabs are tested directly. Tests that wrap call configureLikeMainWindow first, and the
 * expected line lengths rely on its wrap position of 76.
 */
#include "editor_test_support.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::configureLikeMainWindow;
using testing::linesOf;
using testing::loadBytes;
using testing::RecordingObserver;
using testing::sjis;
using Lines = std::vector<std::string>;

TEST(TextStore, NewAndClearedControlHoldOneEmptySoftLine)
{
    EditorModel model;
    EXPECT_EQ(linesOf(model), Lines{""});
    // The single empty line has no CR, so it is not a hard line.
    EXPECT_FALSE(model.isHardLine(0));
    model.InsertText("abc\r");
    model.Clear();
    EXPECT_EQ(linesOf(model), Lines{""});
    EXPECT_EQ(model.caret(), (Position{0, 0}));
    EXPECT_FALSE(model.canUndo());
}

TEST(TextStore, AttributeRecordHasTheTwentyByteLayout)
{
    LineAttrRecord record;
    record.fontColor = 0x11223344;
    record.background = 0x80000005;
    record.indent = -2;
    record.wrapPos = 76;
    record.style = fsBold | fsUnderline;
    record.repaint = 1;
    const LineAttrBytes bytes = toBytes(record);
    const std::string expected("\x44\x33\x22\x11\x05\x00\x00\x80\xFE\xFF\x00\x00\x4C\x00\x05\x01\x00\x00\x00\x00", 20);
    EXPECT_EQ(std::string(bytes.data(), bytes.size()), expected);
    EXPECT_EQ(lineAttrFromBytes(bytes.data()), record);
}

TEST(TextStore, InsertTextFiltersAndSplitsAtCr)
{
    EditorModel model;
    // The CR ends the first line and stays in it, while the LF and the two control bytes are
    // dropped, so the caret ends at column 2 of the second line.
    model.InsertText(std::string("ab\r\ncd\x01\x1b", 8));
    EXPECT_EQ(linesOf(model), (Lines{"ab\r", "cd"}));
    EXPECT_EQ(model.caret(), (Position{2, 1}));
}

TEST(TextStore, TabIsStoredAndTheCaretPassesItsSpan)
{
    EditorModel model;
    model.InsertText("a\tb");
    EXPECT_EQ(model.GetLine(0), "a\tb");
    // The tab stays one byte in the line but takes cells 1 to 3 of the display form, with filler
    // bytes before the tab itself. That puts b at column 4 and the caret after it at 5.
    EXPECT_EQ(model.displayFormOf(0), std::string("a\x0B\x0B\tb"));
    EXPECT_EQ(model.caret(), (Position{5, 0}));
    EXPECT_EQ(model.stepLeft({5, 0}), (Position{4, 0}));
    // Stepping left from just after the tab skips its whole span to column 1, and stepping right
    // skips it the other way.
    EXPECT_EQ(model.stepLeft({4, 0}), (Position{1, 0}));
    EXPECT_EQ(model.stepRight({1, 0}), (Position{4, 0}));
}

TEST(TextStore, OverwriteOfAHalfDoubleByteCharacterLeavesASpace)
{
    EditorModel model;
    model.InsertText(sjis("あい"));
    model.setInsertMode(false);
    model.setCaret({0, 0});
    TColAttrList& colours = model.LineColAttrs(0);
    // Indices 1 and 2 are the trail byte of あ and the lead byte of い.
    colours[1] = colours[2] = ColAttr{0xFF, 0, 1};
    // Overwriting the first byte of あ with x leaves its trail byte on its own, and that byte
    // becomes a space.
    model.InsertText("x");
    EXPECT_EQ(model.GetLine(0), "x " + sjis("い"));
    // Regression: the orphaned trail, now a space, loses its colour; the next character keeps its own.
    ASSERT_NE(model.existingColAttrs(0), nullptr);
    EXPECT_EQ(model.existingColAttrs(0)->size(), 4u);
    EXPECT_EQ((*model.existingColAttrs(0))[1].active, 0);
    EXPECT_EQ((*model.existingColAttrs(0))[2].active, 1);
    // At the end of a hard line the CR stays.
    loadBytes(model, "ab\r\n", 0);
    model.setInsertMode(false);
    model.setCaret({1, 0});
    // X overwrites b. Y and Z are then inserted before the CR instead of replacing it.
    model.InsertText("XYZ");
    EXPECT_EQ(model.GetLine(0), "aXYZ\r");
}

TEST(TextStore, TypingAtTheStartOfAContinuationLineAppendsToTheLineAbove)
{
    EditorModel model;
    configureLikeMainWindow(model);
    // With wrap 76, the 80 '=' become a full continuation line of 76 and a hard line "====\r".
    loadBytes(model, std::string(80, '=') + "\r\n", lmReflow);
    ASSERT_EQ(model.GetLine(1), "====\r");
    model.setCaret({0, 1});
    model.InsertText("=");
    EXPECT_EQ(model.GetLine(0), std::string(76, '='));
    EXPECT_EQ(model.GetLine(1), "=====\r");
    EXPECT_EQ(model.caret(), (Position{1, 1}));
}

TEST(TextStore, FreeCaretBeyondTheTextPadsWithSpacesAndLines)
{
    EditorModel model;
    model.setOptions(aoAutoFormat | aoFreeCaret);
    model.InsertText("ab");
    model.setCaret({4, 2});
    model.InsertText("x");
    // The free caret two rows below the text turns "ab" into a hard line, adds an empty hard line,
    // and pads the target line with four spaces before x.
    EXPECT_EQ(linesOf(model), (Lines{"ab\r", "\r", "    x"}));
}

TEST(TextStore, DeletingAStreamSelectionJoinsTheRemainders)
{
    EditorModel model;
    loadBytes(model, "abcdef\r\nghijkl\r\nmnopqr\r\n", 0);
    // The anchors are set end-first, and deletion still runs from {2,0} to {4,2}: "ab" plus
    // "qr\r".
    model.selection().SetAnchorA({4, 2});
    model.selection().SetAnchorB({2, 0});
    model.DeleteSelection();
    EXPECT_EQ(linesOf(model), (Lines{"abqr\r", ""}));
    EXPECT_EQ(model.caret(), (Position{2, 0}));
    EXPECT_FALSE(model.selection().HasStream());
    model.Undo();
    // One undo brings back all three lines and the trailing empty line.
    EXPECT_EQ(linesOf(model), (Lines{"abcdef\r", "ghijkl\r", "mnopqr\r", ""}));
}

TEST(TextStore, DeletingALineSelectionWithTheLastLineKeepsOneLine)
{
    EditorModel model;
    loadBytes(model, "one\r\ntwo\r\nthree", 0);
    model.SelectAll();
    // The caret sits on the last line, which is inside the selection.
    model.setCaret({0, 2});
    model.DeleteSelection();
    EXPECT_EQ(linesOf(model), Lines{""});
    EXPECT_FALSE(model.selection().HasLines());

    loadBytes(model, "one\r\ntwo\r\nthree", 0);
    model.selection().SetLineA(0);
    model.selection().SetLineB(1);
    model.setCaret({0, 2});
    model.DeleteSelection();
    EXPECT_EQ(linesOf(model), Lines{"three"});
    // Two lines above the caret are removed, so the caret moves from row 2 to row 0.
    EXPECT_EQ(model.caret(), (Position{0, 0}));
}

TEST(TextStore, ChangeHandlerEditsUndoWithTheEdit)
{
    struct Upcase : EditorObserver {
        EditorModel* model = nullptr;
        int changes = 0;
        void change() override
        {
            ++changes;
            if (model->GetLine(0) == "ab")
                model->LineAttr(0).style = fsBold; // attributes only: no second record needed
        }
    } upcase;
    EditorModel model;
    upcase.model = &model;
    model.setObserver(&upcase);
    model.ReplaceLine(0, "ab");
    EXPECT_EQ(upcase.changes, 1);

    // A handler that rewrites the line: one undo step restores the line as before.
    struct Rewriter : EditorObserver {
        EditorModel* model = nullptr;
        bool busy = false;
        void change() override {}
        // The text can be rewritten before it is stored. The single undo entry then restores "ab",
        // not "xyz".
        void beforeChange(int, std::string& text, bool&) override
        {
            if (text == "xyz")
                text = "XYZ";
        }
    } rewriter;
    rewriter.model = &model;
    model.setObserver(&rewriter);
    model.ReplaceLine(0, "xyz");
    EXPECT_EQ(model.GetLine(0), "XYZ");
    model.Undo();
    EXPECT_EQ(model.GetLine(0), "ab");
}

TEST(TextStore, CancelledReplacementChangesAndRecordsNothing)
{
    struct Refuse : RecordingObserver {
        void beforeChange(int index, std::string& text, bool& canModify) override
        {
            RecordingObserver::beforeChange(index, text, canModify);
            canModify = false;
        }
    } refuse;
    EditorModel model;
    loadBytes(model, "keep\r\n", 0);
    model.setObserver(&refuse);
    // Setting canModify to false makes ReplaceLine return false, with no text change, no undo
    // entry and no change or undo events.
    EXPECT_FALSE(model.ReplaceLine(0, "gone"));
    EXPECT_EQ(model.GetLine(0), "keep\r");
    EXPECT_FALSE(model.canUndo());
    EXPECT_EQ(refuse.count("change"), 0);
    EXPECT_EQ(refuse.count("undo"), 0);
}

TEST(TextStore, LineInsertHandlerRewritesWhatIsStoredAndRecorded)
{
    struct Stamp : EditorObserver {
        // Whatever the handler leaves in text is what gets stored, and also what Redo replays.
        void lineInsert(int, std::string& text) override
        {
            if (text == "new")
                text = "NEW";
        }
    } stamp;
    EditorModel model;
    model.setObserver(&stamp);
    model.AppendEndLine("new");
    EXPECT_EQ(model.GetLine(1), "NEW");
    model.Undo();
    EXPECT_EQ(model.LineCount(), 1);
    model.Redo();
    EXPECT_EQ(model.GetLine(1), "NEW");
}

TEST(TextStore, ColourEntriesTravelWithTheirBytes)
{
    EditorModel model;
    configureLikeMainWindow(model);
    // The line holds 94 bytes, with LINK at offsets 70 to 73, so the coloured entries start inside
    // the first 76-column display line.
    loadBytes(model, std::string(70, '=') + "LINK" + std::string(20, '=') + "\r\n", 0);
    TColAttrList& colours = model.LineColAttrs(0);
    for (int i = 70; i < 74; ++i)
        colours[static_cast<std::size_t>(i)] = ColAttr{0xFF0000, 0, 1};
    model.setCaret({0, 0});
    model.InsertText("0123456789"); // pushes LINK onto the next display line
    ASSERT_NE(model.GetLine(1).find("LINK"), std::string::npos);
    const int at = static_cast<int>(model.GetLine(1).find("LINK"));
    const TColAttrList* moved = model.existingColAttrs(1);
    ASSERT_NE(moved, nullptr);
    // After the split, each line's colour list matches its own byte count.
    ASSERT_EQ(moved->size(), model.GetLine(1).size());
    for (int i = 0; i < static_cast<int>(moved->size()); ++i)
        EXPECT_EQ((*moved)[static_cast<std::size_t>(i)].active, i >= at && i < at + 4 ? 1 : 0) << i;
    const TColAttrList* first = model.existingColAttrs(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), model.GetLine(0).size());
}

TEST(TextStore, DisplayColumnsAndOffsets)
{
    // The second argument puts two leading spaces before the text. The tab span of width 4 then
    // covers columns 3 to 5, b sits at 6, and あ at 7 and 8.
    const std::string form = displayForm("a\tb" + sjis("あ"), 2, 4);
    EXPECT_EQ(form, std::string("  a\x0B\x0B\tb") + sjis("あ"));
    struct Case {
        int column;
        int offset;
    };
    // Columns inside the leading spaces give negative offsets, and every column of the tab span
    // maps to the tab's offset 1. Column 8, the second cell of あ, maps to its second byte at
    // offset 4, and columns past the end clamp to the length, 5.
    for (const Case c : {Case{0, -2}, Case{2, 0}, Case{3, 1}, Case{4, 1}, Case{5, 1}, Case{6, 2}, Case{8, 4}, Case{20, 5}})
        EXPECT_EQ(DisplayColumnToOffset(form, c.column, 2), c.offset) << c.column;
    // Offset 2 (b) after two leading cells and a tab span ending at column 5 gives column 6.
    EXPECT_EQ(OffsetToDisplayColumn("a\tb", 2, 2, 4), 6);
    EXPECT_EQ(ExpandTabs("ab\tc", 4, TabExpansion::Spaces), "ab  c");
    EXPECT_EQ(DisplayColumnToOffset("", 5, 0), 0);
}

TEST(TextStore, TabExpansionBeyondTheOldWorkBufferGrows)
{
    EditorModel model;
    model.setOptions(0);
    const std::string line(30000, '\t');
    loadBytes(model, line + "x", 0);
    // 30000 tabs at four cells each, plus x, make 120001 cells.
    EXPECT_EQ(model.displayFormOf(0).size(), 120001u);
    model.setCaret({120001, 0});
    model.InsertText("y");
    // Past 65,535 cells even an unwrapped line is cut; nothing is lost.
    EXPECT_EQ(model.Text(), line + "xy");
    EXPECT_GT(model.LineCount(), 1);
    EXPECT_EQ(model.caret().row, model.LineCount() - 1);
}

TEST(TextStore, MalformedShiftJisNeverSwallowsTheLineEnd)
{
    EditorModel model;
    // A lead byte before CR, before another lead byte and at the very end.
    loadBytes(model, std::string("a\x82\r\n\x82\x82\x82\r\nz\x82"), 0);
    // Each stray lead byte is kept as a single byte and never pairs with the CR or with the next
    // line.
    EXPECT_EQ(linesOf(model), (Lines{"a\x82\r", "\x82\x82\x82\r", "z\x82"}));
    Position p{0, 0};
    for (int i = 0; i < 10; ++i)
        p = model.stepRight(p);
    // Ten steps are more than the text needs, and stepping stops at the end of the last line.
    EXPECT_EQ(p, (Position{2, 2}));
    model.setCaret({1, 0});
    model.InsertText("Q");
    // Q goes before the stray lead byte. It neither joins with the byte nor displaces the CR.
    EXPECT_EQ(model.GetLine(0), "aQ\x82\r");
}

TEST(TextStore, CharacterStepsAcrossLines)
{
    EditorModel model;
    loadBytes(model, "ab\r\n" + sjis("あい") + "\r\ncd", 0);
    // From the end of a line, a step goes to the start of the next; inside あい a step covers both
    // bytes.
    EXPECT_EQ(model.stepRight({2, 0}), (Position{0, 1}));
    EXPECT_EQ(model.stepRight({0, 1}), (Position{2, 1}));
    EXPECT_EQ(model.stepLeft({0, 1}), (Position{2, 0}));
    EXPECT_EQ(model.stepLeft({4, 1}), (Position{2, 1}));
    // Stepping left at the start of the text or right at its end leaves the position unchanged.
    EXPECT_EQ(model.stepLeft({0, 0}), (Position{0, 0}));
    EXPECT_EQ(model.stepRight({2, 2}), (Position{2, 2}));
    // Offset 1 is inside あ. Snapping with true goes to the character's start, and with false to
    // its end.
    EXPECT_EQ(model.SnapToCharacter({1, 1}, true), (Position{0, 1}));
    EXPECT_EQ(model.SnapToCharacter({1, 1}, false), (Position{2, 1}));
}

} // namespace
} // namespace zadariv
