/*
 * Checks copy, cut and paste through the editor model against an in-memory clipboard, and the
 * desktop clipboard's conversion to and from code page 932. The fixture sets the model up as the
 * main window does and attaches the clipboard in SetUp, before any test runs. Each test then loads
 * bytes, makes a stream or line selection, and calls the model's clipboard methods. It checks the
 * clipboard bytes, the stored lines and the undo state. Positions are written {column, row}.
 */
#include "editor_test_support.h"

#include "editor/model/desktop_text_clipboard.h"
#include "fake_desktop_services.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::configureLikeMainWindow;
using testing::linesOf;
using testing::loadBytes;
using testing::sjis;
using Lines = std::vector<std::string>;

// Keeps the bytes exactly as given, with no code page or line end conversion, so tests can compare
// line ends and double-byte bytes directly.
struct MemoryClipboard : TextClipboard {
    std::string content;
    std::string text() override { return content; }
    void setText(const std::string& text) override { content = text; }
};

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        configureLikeMainWindow(model);
        model.setClipboard(&clipboard);
    }
    // A stream selection runs between two positions. Whole-line selections are made with SetLineA
    // and SetLineB instead.
    void selectStream(Position a, Position b)
    {
        model.selection().SetAnchorA(a);
        model.selection().SetAnchorB(b);
    }
    EditorModel model;
    MemoryClipboard clipboard;
};

TEST_F(Clipboard, RawCopyEndsWithOneLineEndOnlyAfterACr)
{
    loadBytes(model, "abc  \r\ndef\r\n", 0);
    // From column 0 of row 0 to column 0 of row 1 is the whole first line. The trailing blanks
    // stay because the CR follows them, and the CR goes out as CR LF.
    selectStream({0, 0}, {0, 1});
    model.CopyToClipboard(false);
    EXPECT_EQ(clipboard.content, "abc  \r\n");

    selectStream({1, 0}, {5, 0});
    model.CopyToClipboard(false);
    EXPECT_EQ(clipboard.content, "bc") << "trailing blanks are dropped inside a line";

    // Across a line end, the blanks before the CR are kept, unlike the in-line case just above.
    selectStream({1, 0}, {2, 1});
    model.CopyToClipboard(false);
    EXPECT_EQ(clipboard.content, "bc  \r\nde");
}

TEST_F(Clipboard, RawCopyJoinsWrappedLinesAndDisplayedCopyKeepsColumns)
{
    // The 80 '=' cut at 76 leave "====\r" on a soft second line, and the leading tab becomes a
    // 4-cell indent.
    loadBytes(model, std::string(80, '=') + "\r\n\tx\ty\r\n", lmTabsToIndent | lmReflow);
    ASSERT_EQ(linesOf(model), (Lines{std::string(76, '='), "====\r", "x\ty\r", ""}));
    // Raw copy joins the soft lines with no break: 6 '=' from row 0 plus 4 from row 1. Column 9 on
    // row 2 lies just past the y: indent 4, x at 4, tab to 8, y at 8.
    selectStream({70, 0}, {9, 2});
    model.CopyToClipboard(false);
    EXPECT_EQ(clipboard.content, "==========\r\nx\ty");

    // Displayed copy pads the start to column 70 and ends every display line with CR LF, soft ones
    // included. It renders the indent as spaces and expands the tab to the next 4-cell stop.
    model.CopyToClipboard(true);
    EXPECT_EQ(clipboard.content, std::string(70, ' ') + "======\r\n====\r\n    x   y\r\n");
    // A stream copy leaves no line records behind, so a later paste is plain text.
    EXPECT_TRUE(model.lineClipTexts().empty());
}

TEST_F(Clipboard, SelectedBytesAreWhatDeletingTheSelectionTakesAway)
{
    loadBytes(model, std::string(80, '=') + "\r\n\tx\ty  \r\nlast\r\n", lmTabsToIndent | lmReflow);
    ASSERT_EQ(linesOf(model), (Lines{std::string(76, '='), "====\r", "x\ty  \r", "last\r", ""}));
    // Across a wrap, a tab, trailing blanks and a line end: nothing padded, expanded or
    // dropped.
    selectStream({74, 0}, {1, 3});
    // Cells 74-75 of row 0 give "==" and row 1 gives "====\r". Stored lines end in a bare CR; only
    // clipboard copies add the LF.
    EXPECT_EQ(model.SelectedBytes(), "======\rx\ty  \rl");
    // Whole lines, each with its line end.
    model.selection().Collapse();
    model.selection().SetLineA(2);
    model.selection().SetLineB(3);
    EXPECT_EQ(model.SelectedBytes(), "x\ty  \rlast\r");
    model.selection().ClearLines();
    // With neither a stream nor lines selected, the result is empty.
    EXPECT_EQ(model.SelectedBytes(), "");
}

TEST_F(Clipboard, LineSelectionComesBackWithItsRecords)
{
    // The leading tab becomes indent 4 on row 0, and the colour set below gives the record
    // something to carry.
    loadBytes(model, "\tfirst\r\nsecond\r\nthird\r\n", lmTabsToIndent);
    model.LineAttr(0).fontColor = 0x0000FF;
    model.selection().SetLineA(0);
    model.selection().SetLineB(0);
    model.CopyToClipboard(false);
    EXPECT_EQ(clipboard.content, "first\r\n");
    // The clipboard gets the text without the indent, while the model keeps the display line it
    // came from.
    EXPECT_EQ(model.lineClipTexts(), Lines{"first\r"});

    model.selection().ClearLines();
    model.setCaret({0, 2});
    // The clipboard still matches the recorded lines, so the line goes in before row 2 with its
    // indent and colour, and the caret lands on the row after it.
    model.PasteFromClipboard();
    EXPECT_EQ(linesOf(model), (Lines{"first\r", "second\r", "first\r", "third\r", ""}));
    EXPECT_EQ(model.LineAttr(2).indent, 4);
    EXPECT_EQ(model.LineAttr(2).fontColor, 0x0000FFu);
    EXPECT_EQ(model.caret().row, 3);

    // Different text on the clipboard: pasted as plain text.
    clipboard.content = "other\r\n";
    // Text that no longer matches the records is pasted plainly, so it gets indent 0.
    model.setCaret({0, 1});
    model.PasteFromClipboard();
    EXPECT_EQ(model.GetLine(1), "other\r");
    EXPECT_EQ(model.LineAttr(1).indent, 0);
}

TEST_F(Clipboard, ThreeLinesPastedIntoALineAreOneUndoStep)
{
    loadBytes(model, "headtail\r\n", 0);
    const Lines before = linesOf(model);
    model.setCaret({4, 0});
    // CR LF and a lone LF both break lines. The caret ends after "three", at column 5 of row 2.
    clipboard.content = "one\r\ntwo\nthree";
    model.PasteFromClipboard();
    EXPECT_EQ(linesOf(model), (Lines{"headone\r", "two\r", "threetail\r", ""}));
    EXPECT_EQ(model.caret(), (Position{5, 2}));
    model.Undo();
    EXPECT_EQ(linesOf(model), before);
    EXPECT_FALSE(model.canUndo());

    // With a trailing line end, the caret ends at the start of the line holding "tail".
    clipboard.content = "one\r\ntwo\r\n";
    model.setCaret({4, 0});
    model.PasteFromClipboard();
    EXPECT_EQ(linesOf(model), (Lines{"headone\r", "two\r", "tail\r", ""}));
    EXPECT_EQ(model.caret(), (Position{0, 2}));
}

TEST_F(Clipboard, PasteOverASelectionUndoesInOneStep)
{
    loadBytes(model, "abcdef\r\n", 0);
    // Columns 1 to 4 select "bcd". The paste replaces it, and a single Undo undoes both the
    // deletion and the insertion.
    selectStream({1, 0}, {4, 0});
    clipboard.content = "XY";
    model.PasteFromClipboard();
    EXPECT_EQ(model.GetLine(0), "aXYef\r");
    model.Undo();
    EXPECT_EQ(model.GetLine(0), "abcdef\r");
    EXPECT_FALSE(model.canUndo());
}

TEST_F(Clipboard, CutCopiesAndDeletesButNotWhenReadOnly)
{
    loadBytes(model, "abcdef\r\n", 0);
    selectStream({1, 0}, {3, 0});
    model.setReadOnly(true);
    // Read-only blocks the cut completely, including the copy. The clipboard keeps the empty
    // string it started with.
    model.CutToClipboard();
    EXPECT_EQ(clipboard.content, "");
    model.setReadOnly(false);
    model.CutToClipboard();
    EXPECT_EQ(clipboard.content, "bc");
    EXPECT_EQ(model.GetLine(0), "adef\r");
}

TEST_F(Clipboard, EmptyClipboardAndNoSelectionChangeNothing)
{
    loadBytes(model, "abc\r\n", 0);
    clipboard.content = "kept";
    model.CopyToClipboard(false);
    EXPECT_EQ(clipboard.content, "kept");
    clipboard.content.clear();
    model.PasteFromClipboard();
    EXPECT_EQ(linesOf(model), (Lines{"abc\r", ""}));
    EXPECT_FALSE(model.Edited());
}

TEST(DesktopClipboard, ConvertsAndReportsWhatCodePage932CannotHold)
{
    zadariv::testing::FakeDesktopServices desktop;
    DesktopTextClipboard clipboard(desktop);
    // Going out, code page 932 bytes become Unicode and CR LF becomes LF.
    clipboard.setText(sjis("日本\r\n語"));
    EXPECT_EQ(desktop.clipboard, QStringLiteral("日本\n語"));
    desktop.clipboard = QStringLiteral("a😀b\nc");
    // Coming in, LF becomes CR LF and a character code page 932 cannot hold becomes '?'. One
    // message naming that character goes out through the desktop services.
    EXPECT_EQ(clipboard.text(), "a?b\r\nc");
    ASSERT_EQ(desktop.messages().size(), 1);
    EXPECT_TRUE(desktop.messages().front().contains(QStringLiteral("😀")));
}

} // namespace
} // namespace zadariv
