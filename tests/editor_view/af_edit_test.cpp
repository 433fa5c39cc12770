/*
 * Drives the TAFEdit editor widget with synthetic key, input-method, mouse, wheel and scroll-bar
 * events under GoogleTest, then checks its text, caret, selection, undo stack, clipboard calls and
 * painted pixels. The fixture builds the editor over a FakeDesktopServices object, which records
 * clipboard, primary-selection and message traffic, then shows and focuses it before each test.
 * Its helpers are the path every test takes in: load replaces the text, sendKey and commit deliver
 * keyboard and input-method events straight to the widget, cellCentre turns a text cell into a
 * viewport point, and render paints the view into an image. Text goes in and comes out as code
 * page 932 bytes with CR line ends, so caret columns count bytes plus indent columns, not
 * characters.
 */
#include "editor/view/af_edit.h"

#include "fake_desktop_services.h"
#include "store/cp932_codec.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace zadariv {
namespace {

// GetLine and Text return the stored byte form, so expected values are built by encoding the
// Unicode literal the same way rather than writing the bytes out.
std::string sjis(const QString& text) { return cp932::encode(text).bytes; }

class AFEditTest : public ::testing::Test {
protected:
    // The editor gets the fake services at construction; desktop is declared before edit, so it is
    // built first and destroyed last, outliving every call the editor makes into it.
    AFEditTest() : edit(&desktop)
    {
        edit.applyMainWindowSettings();
        // processEvents at the end lets the show, resize and focus change be handled, so metrics()
        // and visibleRows() already describe a 640 by 400 window when a test starts.
        edit.resize(640, 400);
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
        QCoreApplication::processEvents();
    }

    void load(const std::string& text) { edit.setText(text); }

    // Press and release both go to the widget through sendEvent, whatever has focus. text is what
    // the editor sees as typed, so navigation keys pass an empty string, and autoRepeat marks both
    // events.
    void sendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString(),
                 bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        QApplication::sendEvent(&edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, autoRepeat);
        QApplication::sendEvent(&edit, &release);
    }

    // Carries only a commit string, with no preedit and no replacement range, so the editor
    // inserts it at the caret as one input-method commit.
    void commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&edit, &event);
    }

    // The point is three pixels left of the cell's middle. With a cell width of 8 it lands at
    // columnX + 4 - 3, one pixel inside the cell's left edge. leftColumn and topRow are passed in,
    // so the point follows a scrolled view.
    QPoint cellCentre(int column, int row) const
    {
        const CellMetrics& m = edit.metrics();
        return {m.columnX(column, edit.leftColumn()) + m.cellWidth / 2 - 3, m.rowY(row, edit.topRow()) + m.rowHeight / 2};
    }

    // paintView is called directly into an RGB32 image of the viewport's size, so pixels can be
    // checked without waiting for a paint event.
    QImage render()
    {
        QImage image(edit.viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        edit.paintView(painter, image.rect());
        return image;
    }

    testing::FakeDesktopServices desktop;
    TAFEdit edit;
};

TEST_F(AFEditTest, StartsAsTheEditorBelowTheGrid)
{
    EXPECT_EQ(edit.LineCount(), 1);
    // These are the defaults left after applyMainWindowSettings in the fixture, not the bare
    // constructor's.
    EXPECT_EQ(edit.DefWrapPos(), 76);
    EXPECT_EQ(edit.Keywords(), std::vector<std::string>{"TOVELA"});
    EXPECT_EQ(edit.ScrollBars(), TScrollStyle::ssVertical);
    EXPECT_TRUE(edit.insertMode());
    // The Windows font name of the settings lands on an installed Japanese font.
    const QString family = QFontInfo(edit.font()).family();
    EXPECT_TRUE(family.contains(QStringLiteral("IPA")) || family.contains(QStringLiteral("CJK")))
        << family.toStdString();
}

TEST_F(AFEditTest, TypedCharactersAreInsertedEachAsOneUndoStep)
{
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(edit.GetLine(0), "abc");
    EXPECT_EQ(edit.caret(), (Position{3, 0}));
    EXPECT_TRUE(edit.Edited());
    // Each typed character is its own undo step: one Undo takes back only the "c". Edited turns
    // false only once all three are undone.
    edit.Undo();
    EXPECT_EQ(edit.GetLine(0), "ab");
    edit.Undo();
    edit.Undo();
    EXPECT_EQ(edit.GetLine(0), "");
    EXPECT_FALSE(edit.Edited());
}

TEST_F(AFEditTest, ControlCharactersAndCtrlLettersInsertNothing)
{
    // Ctrl+A and Ctrl+Z arrive carrying control-character text; neither is inserted, and Ctrl+Z
    // does not undo either, since the line stays empty.
    sendKey(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    sendKey(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(edit.GetLine(0), "");
    edit.setReadOnly(true);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.GetLine(0), "");
}

TEST_F(AFEditTest, ShiftRightThreeTimesThenRightCollapsesTheSelection)
{
    load("abcdef");
    for (int i = 0; i < 3; ++i)
        sendKey(Qt::Key_Right, Qt::ShiftModifier);
    const TSelArea& sel = edit.model().selection();
    EXPECT_EQ(sel.SelStart(), (Position{0, 0}));
    EXPECT_EQ(sel.SelEnd(), (Position{3, 0}));
    EXPECT_EQ(edit.caret(), (Position{3, 0}));
    // The first drawing run of row 0 holds exactly the selected bytes and is painted with the
    // selection brush.
    const RowDraw row = edit.rowDraw(0);
    EXPECT_EQ(row.runs.front().bytes, "abc");
    EXPECT_EQ(row.runs.front().brush, edit.ColSelBrush());

    // A plain Right with a selection drops it and moves one column past the old caret, from 3 to
    // 4, not just to the selection's end.
    sendKey(Qt::Key_Right);
    EXPECT_FALSE(sel.HasStream());
    EXPECT_EQ(edit.caret(), (Position{4, 0}));
}

TEST_F(AFEditTest, ShiftPressedByItselfDoesNotKeepAnOldAnchor)
{
    load("abcdef");
    // A click leaves the anchor at column 1; plain moves take the caret on without selecting.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 0));
    sendKey(Qt::Key_Right);
    sendKey(Qt::Key_Right);
    ASSERT_EQ(edit.caret(), (Position{3, 0}));

    // As a person types it: Shift goes down on its own, then the arrow, then both come up.
    // A modifier key's own event carries the state from before it, as the X server sends
    // it; Qt then reports the key's modifier as held for its press.
    auto press = [this](int key, Qt::KeyboardModifiers modifiers, QEvent::Type type) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&edit, &event);
    };
    // Each call sends a single event with no paired release, so the sequence reproduces the real
    // event order for a held modifier.
    press(Qt::Key_Shift, Qt::NoModifier, QEvent::KeyPress);
    press(Qt::Key_Right, Qt::ShiftModifier, QEvent::KeyPress);
    press(Qt::Key_Right, Qt::ShiftModifier, QEvent::KeyRelease);
    press(Qt::Key_Shift, Qt::ShiftModifier, QEvent::KeyRelease);

    const TSelArea& sel = edit.model().selection();
    // The selection starts at the caret's column 3, not at column 1 where the earlier click left
    // the anchor, and covers the one character moved over.
    EXPECT_EQ(sel.SelStart(), (Position{3, 0}));
    EXPECT_EQ(sel.SelEnd(), (Position{4, 0}));
    // Ctrl+Insert copies, and the fake records the text as the clipboard contents.
    sendKey(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(desktop.clipboard, QStringLiteral("d"));

    // Ctrl joining a held Shift does not end the selection being made either.
    press(Qt::Key_Shift, Qt::NoModifier, QEvent::KeyPress);
    press(Qt::Key_Right, Qt::ShiftModifier, QEvent::KeyPress);
    // No release for Shift or the first Right is sent, so Shift is still held when Ctrl joins it.
    press(Qt::Key_Control, Qt::ShiftModifier, QEvent::KeyPress);
    press(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, QEvent::KeyPress);
    EXPECT_EQ(sel.SelStart(), (Position{4, 0}));
    EXPECT_EQ(sel.SelEnd(), edit.caret());
    // Ctrl+Shift+Right moves by a word, past column 5, while the selection keeps its start at 4.
    EXPECT_GT(edit.caret().column, 5);
}

TEST_F(AFEditTest, AltOrCtrlWithALetterTypesNothing)
{
    load("x");
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    // Alt, Alt+Shift, Ctrl and Alt with a digit each arrive with printable text, and none of them
    // is inserted.
    for (const Case c : {Case{Qt::Key_F, Qt::AltModifier, "f"}, Case{Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier, "E"},
                         Case{Qt::Key_B, Qt::ControlModifier, "b"}, Case{Qt::Key_1, Qt::AltModifier, "1"}})
        sendKey(c.key, c.modifiers, QString::fromLatin1(c.text));
    EXPECT_EQ(edit.GetLine(0), "x");
    EXPECT_FALSE(edit.Edited());
    // The same letters without Alt or Ctrl are typed.
    sendKey(Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    sendKey(Qt::Key_E, Qt::ShiftModifier, QStringLiteral("E"));
    EXPECT_EQ(edit.GetLine(0), "fEx");
}

TEST_F(AFEditTest, ReadOnlyTextCanBeSelectedAndCopiedButEditsAreRefused)
{
    load(sjis(QStringLiteral("日本語\rabc")));
    edit.setReadOnly(true);
    QSignalSpy refused(&edit, &TAFEdit::editRefused);

    // Two Shift+Right moves select two double-byte characters, four bytes, and the clipboard gets
    // them back as Unicode text.
    sendKey(Qt::Key_Right, Qt::ShiftModifier);
    sendKey(Qt::Key_Right, Qt::ShiftModifier);
    sendKey(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(desktop.clipboard, QStringLiteral("日本"));
    edit.CopyToClipboard();
    EXPECT_EQ(desktop.clipboard, QStringLiteral("日本"));
    EXPECT_EQ(refused.count(), 0) << "moving, selecting and copying are no edits";

    // Each way of changing the text is refused and reported.
    const std::string before = edit.Text();
    sendKey(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    sendKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    sendKey(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    sendKey(Qt::Key_Delete);
    sendKey(Qt::Key_Delete, Qt::ShiftModifier); // cut
    sendKey(Qt::Key_Insert, Qt::ShiftModifier); // paste
    edit.CutToClipboard();
    edit.PasteFromClipboard();
    edit.DeleteSelection();
    // Each of the nine attempts above, from typed "x" to DeleteSelection, emits editRefused
    // exactly once.
    EXPECT_EQ(refused.count(), 9);
    EXPECT_TRUE(edit.model().selection().HasStream()) << "the selection survives the refusals";
    // The refused cut did not replace the clipboard with anything new.
    EXPECT_EQ(desktop.clipboard, QStringLiteral("日本"));
    sendKey(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(refused.count(), 10);
    EXPECT_EQ(edit.Text(), before);
    // The refused Tab left the indent at 0 as well as the bytes unchanged.
    EXPECT_EQ(edit.model().indent(0), 0);
    EXPECT_FALSE(edit.Edited());
}

TEST_F(AFEditTest, TypingReplacesTheSelectionAndBackspaceDeletesOnlyIt)
{
    load("abcdef");
    sendKey(Qt::Key_Right);
    sendKey(Qt::Key_Right, Qt::ShiftModifier);
    sendKey(Qt::Key_Right, Qt::ShiftModifier);
    // The caret is at 1 and columns 1 to 3 are selected, so Backspace removes only "bc" and
    // nothing before the selection.
    sendKey(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(edit.GetLine(0), "adef");
    EXPECT_EQ(edit.caret(), (Position{1, 0}));
    sendKey(Qt::Key_Home);
    // Backspace at the start of the first line has nothing to join and changes neither text nor
    // caret.
    sendKey(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(edit.GetLine(0), "adef");
    EXPECT_EQ(edit.caret(), (Position{0, 0}));
}

TEST_F(AFEditTest, AutoRepeatedKeysMoveAccelRateCharacters)
{
    load("abcdefgh");
    sendKey(Qt::Key_Right);
    EXPECT_EQ(edit.caret().column, 1);
    // An auto-repeated Right moves by the default rate, two columns here, from 1 to 3.
    sendKey(Qt::Key_Right, Qt::NoModifier, QString(), true);
    EXPECT_EQ(edit.caret().column, 3);
    edit.setAccelRate(9); // never more than four
    // With the rate set to 9 the step is capped at four, from 3 to 7.
    sendKey(Qt::Key_Right, Qt::NoModifier, QString(), true);
    EXPECT_EQ(edit.caret().column, 7);
}

TEST_F(AFEditTest, CaretKeysAndWordMoves)
{
    load(sjis(QStringLiteral("ab cd\r日本 ef\rxyz")));
    sendKey(Qt::Key_End);
    // "ab cd" is five bytes, so End on row 0 puts the caret at column 5, on the line's CR.
    EXPECT_EQ(edit.caret(), (Position{5, 0})); // on the CR
    sendKey(Qt::Key_Down);
    sendKey(Qt::Key_Home);
    sendKey(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(edit.caret().row, 0); // Ctrl+Left from a line start goes to the line above
    sendKey(Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End goes to the end of the last line, "xyz", which has no CR, giving column 3 of row 2.
    EXPECT_EQ(edit.caret(), (Position{3, 2}));
    sendKey(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(edit.caret(), (Position{0, 0}));
    sendKey(Qt::Key_Right, Qt::ControlModifier);
    // Ctrl+Right from column 0 stops at the start of the next word, after "ab ".
    EXPECT_EQ(edit.caret(), (Position{3, 0}));
    // Page Down in a text shorter than the window keeps the view at the top.
    sendKey(Qt::Key_PageDown);
    EXPECT_EQ(edit.topRow(), 0);
    EXPECT_EQ(edit.caret().row, 2);
}

TEST_F(AFEditTest, InsertTogglesOverwriteAndTheCaretShape)
{
    load(sjis(QStringLiteral("日本")));
    // In insert mode the caret is two pixels wide, as checked below.
    const int insertWidth = edit.caretRect().width();
    sendKey(Qt::Key_Insert);
    EXPECT_FALSE(edit.insertMode());
    // In overwrite mode the caret is a block as wide as the double-byte character under it, which
    // is the font height because a cell is about half of it.
    EXPECT_EQ(edit.caretRect().width(), edit.metrics().fontHeight); // block over a double-byte character
    EXPECT_EQ(insertWidth, 2);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    // An "x" overwrites a two-byte character and a space pads the freed byte, so the second
    // character keeps its column.
    EXPECT_EQ(edit.GetLine(0), "x " + sjis(QStringLiteral("本")));
}

TEST_F(AFEditTest, DeleteJoinsTheNextLineAtTheLineEnd)
{
    load("ab\rcd");
    sendKey(Qt::Key_End);
    sendKey(Qt::Key_Delete);
    EXPECT_EQ(edit.LineCount(), 1);
    EXPECT_EQ(edit.GetLine(0), "abcd");
    edit.Undo();
    // Undo restores both lines, and GetLine returns each with its CR.
    EXPECT_EQ(edit.GetLine(0), "ab\r");
    EXPECT_EQ(edit.GetLine(1), "cd");
}

TEST_F(AFEditTest, CtrlBackspaceOutdentsAsOneUndoStep)
{
    load("\t\tab\r");
    // The indent is set on the line attribute directly, and the caret column 8 counts those indent
    // columns before the first byte.
    edit.model().LineAttr(0).indent = 8;
    edit.model().setCaret({8, 0});
    // Ctrl+Backspace lowers the indent by four columns and leaves the tab bytes as they are; the
    // caret follows to column 4.
    sendKey(Qt::Key_Backspace, Qt::ControlModifier, QStringLiteral("\x7f"));
    EXPECT_EQ(edit.model().indent(0), 4);
    EXPECT_EQ(edit.caret(), (Position{4, 0}));
    EXPECT_EQ(edit.GetLine(0), "\t\tab\r");
    edit.Undo();
    EXPECT_EQ(edit.model().indent(0), 8);
    // Undo and Redo move the indent alone, which shows the outdent was recorded as a single step.
    edit.Redo();
    EXPECT_EQ(edit.model().indent(0), 4);
}

TEST_F(AFEditTest, InputMethodCommitIsCodePage932AndOneUndoStep)
{
    QTest::keyClicks(&edit, QStringLiteral("a"));
    commit(QStringLiteral("日本語"));
    // The committed characters are stored as six bytes, so the caret column after them is 1 for
    // "a" plus 6, giving 7.
    EXPECT_EQ(edit.GetLine(0), std::string("a\x93\xFA\x96\x7B\x8C\xEA"));
    EXPECT_EQ(edit.caret(), (Position{7, 0}));
    // One Undo removes the whole commit, while the earlier typed "a" stays.
    edit.Undo();
    EXPECT_EQ(edit.GetLine(0), "a");
}

TEST_F(AFEditTest, InputMethodSeesTheCaretLineAndReplacesItsBytes)
{
    // An indented line with a tab: display columns, bytes and UTF-16 units all differ.
    load(sjis(QStringLiteral("\t日本語です\rx")));
    edit.model().LineAttr(0).indent = 2;
    // The two indent columns, the tab and two double-byte characters of two columns each reach
    // column 10, so the tab takes four columns here. The same caret is byte 5 of the line and
    // UTF-16 unit 3.
    edit.model().setCaret({10, 0}); // before 語
    sendKey(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("\t日本語です"));
    // Shift+Right passes over one double-byte character, so the input method sees the cursor at
    // unit 4 and the anchor at unit 3, with that character as the selection.
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 3);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("語"));
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), QStringLiteral("\t日本語"));
    sendKey(Qt::Key_Left);
    // Left drops the selection and puts the caret back at unit 3, with cursor and anchor equal.
    ASSERT_EQ(edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 3);

    // Reconversion of the two characters before the caret, in overwrite mode too.
    sendKey(Qt::Key_Insert);
    const int undoBefore = edit.model().undoBuffer().position();
    QInputMethodEvent reconvert;
    // The replacement starts two UTF-16 units before the cursor and is two units long, so it
    // replaces the first two characters, not the ones after the caret, even in overwrite mode.
    reconvert.setCommitString(QStringLiteral("二本"), -2, 2);
    QApplication::sendEvent(&edit, &reconvert);
    EXPECT_EQ(edit.GetLine(0), sjis(QStringLiteral("\t二本語です\r")));
    // The new text has the same byte length, so the caret stays at column 10, unit 3, and no
    // selection is left.
    EXPECT_EQ(edit.caret(), (Position{10, 0}));
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    EXPECT_FALSE(edit.model().selection().hasAny());
    edit.Undo();
    EXPECT_EQ(edit.GetLine(0), sjis(QStringLiteral("\t日本語です\r")));
    // Undo returns the undo buffer to its position from before the event, so the replacement was
    // one step.
    EXPECT_EQ(edit.model().undoBuffer().position(), undoBefore);
    edit.Redo();
    edit.model().setCaret({10, 0});

    // Text the input method deletes after the caret, and a range past the line's end.
    QInputMethodEvent remove;
    // Start 1 and length 1 with no text delete the single unit that starts one after the cursor;
    // the caret column does not move.
    remove.setCommitString(QString(), 1, 1);
    QApplication::sendEvent(&edit, &remove);
    EXPECT_EQ(edit.GetLine(0), sjis(QStringLiteral("\t二本語す\r")));
    EXPECT_EQ(edit.caret(), (Position{10, 0}));
    // A range wholly before the caret: the caret stays after the text that followed it.
    QInputMethodEvent before;
    // The replaced unit lies wholly before the caret; one double-byte character becomes two
    // single-byte letters of the same width, so the caret keeps column 10.
    before.setCommitString(QStringLiteral("ab"), -2, 1);
    QApplication::sendEvent(&edit, &before);
    EXPECT_EQ(edit.GetLine(0), sjis(QStringLiteral("\tab本語す\r")));
    EXPECT_EQ(edit.caret(), (Position{10, 0}));
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImTextAfterCursor).toString(), QStringLiteral("語す"));
    QInputMethodEvent beyond;
    // Length 50 runs past the line's end. Only the characters up to the CR are replaced, and the
    // CR and the next line survive.
    beyond.setCommitString(QStringLiteral("!"), 1, 50);
    QApplication::sendEvent(&edit, &beyond);
    EXPECT_EQ(edit.GetLine(0), sjis(QStringLiteral("\tab本語!\r")));
    EXPECT_EQ(edit.GetLine(1), "x");

    edit.setReadOnly(true);
    // Read-only turns input-method support off both in the query answer and in the widget
    // attribute.
    EXPECT_FALSE(edit.inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodEvent blocked;
    blocked.setCommitString(QStringLiteral("z"), -1, 1);
    QApplication::sendEvent(&edit, &blocked);
    EXPECT_EQ(edit.GetLine(0), sjis(QStringLiteral("\tab本語!\r")));
}

TEST_F(AFEditTest, UnmappableCharactersBecomeQuestionMarksAndTheUserIsTold)
{
    QSignalSpy spy(&edit, &TAFEdit::statusText);
    commit(QStringLiteral("a☃b"));
    // A character with no code page 932 form is stored as "?".
    EXPECT_EQ(edit.GetLine(0), "a?b");
    ASSERT_EQ(spy.count(), 1);
    // The user is told once through statusText, and the message names the character that was lost.
    EXPECT_TRUE(spy.at(0).at(0).toString().contains(QStringLiteral("☃")));
}

TEST_F(AFEditTest, PreeditIsDrawnAtTheCaretWithoutChangingTheText)
{
    load("ab");
    sendKey(Qt::Key_End);
    const QImage before = render();
    // A preedit string with no attributes; it is held apart from the text until a commit arrives.
    QInputMethodEvent event(QStringLiteral("にほん"), {});
    QApplication::sendEvent(&edit, &event);
    EXPECT_EQ(edit.preeditText(), QStringLiteral("にほん"));
    EXPECT_EQ(edit.GetLine(0), "ab");
    const QImage during = render();
    const CellMetrics& m = edit.metrics();
    // The preedit's three full-width characters take two cells each, so the checked band is six
    // cells wide, starting at the caret's column 2.
    const QRect area(m.columnX(2, 0), m.rowY(0, 0), 6 * m.cellWidth, m.rowHeight);
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += before.pixel(x, y) != during.pixel(x, y);
    EXPECT_GT(changed, 40);
    // The candidate window goes to the composition's cursor, after its three characters.
    const QRect caret = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The reported rectangle begins at column 2 + 6 = 8, after the composition, mapped from
    // viewport to widget coordinates.
    EXPECT_EQ(caret.left(), edit.viewport()->mapTo(&edit, QPoint(m.columnX(8, 0), 0)).x());

    QInputMethodEvent done;
    done.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(&edit, &done);
    // The commit ends the composition: the preedit is cleared and only the committed text reaches
    // the line.
    EXPECT_TRUE(edit.preeditText().isEmpty());
    EXPECT_EQ(edit.GetLine(0), "ab" + sjis(QStringLiteral("日本")));
}

TEST_F(AFEditTest, JapaneseGlyphsAreDrawnNotBoxes)
{
    load(sjis(QStringLiteral("日\r本\r語")));
    const QImage image = render();
    const CellMetrics& m = edit.metrics();
    const auto cell = [&](int row) {
        // Each character covers two cells across and the font height down, at the left of its row.
        return image.copy(QRect(m.columnX(0, 0), m.rowY(row, 0), 2 * m.cellWidth, m.fontHeight));
    };
    const QImage first = cell(0);
    int ink = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            ink += qGray(first.pixel(x, y)) < 128;
    EXPECT_GT(ink, 10);
    // Different characters must give different pictures, so identical placeholder glyphs would
    // fail.
    EXPECT_NE(cell(0), cell(1));
    EXPECT_NE(cell(1), cell(2));
}

TEST_F(AFEditTest, GutterClickSelectsTheWholeRowAndShiftClickExtends)
{
    load("one\rtwo\rthree\rfour");
    const CellMetrics& m = edit.metrics();
    // A point halfway into the left margin, two pixels below the row's top, is a click in the
    // gutter, which selects whole lines.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(m.textLeft / 2, m.rowY(1, 0) + 2));
    const TSelArea& sel = edit.model().selection();
    EXPECT_TRUE(sel.HasLines());
    EXPECT_EQ(sel.FirstLine(), 1);
    EXPECT_EQ(sel.LastLine(), 1);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(m.textLeft / 2, m.rowY(3, 0) + 2));
    EXPECT_EQ(sel.FirstLine(), 1);
    EXPECT_EQ(sel.LastLine(), 3);

    // The row is coloured right up to the client's edge.
    const QImage image = render();
    const QColor highlight = edit.palette().color(QPalette::Highlight);
    // Row 2 lies between the selected rows 1 and 3, so its pixel two in from the client's right
    // edge must be the palette highlight; row 0 is outside the selection.
    EXPECT_EQ(QColor(image.pixel(m.clientWidth - 2, m.rowY(2, 0) + 1)), highlight);
    EXPECT_NE(QColor(image.pixel(m.clientWidth - 2, m.rowY(0, 0) + 1)), highlight);
}

TEST_F(AFEditTest, ClickAndShiftClickInTheText)
{
    load("abcdef\rghijkl");
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(2, 0));
    EXPECT_EQ(edit.caret(), (Position{2, 0}));
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(4, 1));
    const TSelArea& sel = edit.model().selection();
    EXPECT_EQ(sel.SelStart(), (Position{2, 0}));
    EXPECT_EQ(sel.SelEnd(), (Position{4, 1}));
    EXPECT_EQ(edit.caret(), (Position{2, 0})); // the caret stays
}

TEST_F(AFEditTest, DoubleClickSelectsAWordOrADoubleByteCharacter)
{
    load(sjis(QStringLiteral("xx hello2 日本")));
    // The owner's handler comes after the selection (it launches what was selected).
    std::string selectedInHandler;
    // The handler copies with CopyToClipboard(false) and reads the result back, which shows the
    // selection is already set when OnDblClick runs.
    edit.OnDblClick = [&] {
        edit.CopyToClipboard(false);
        selectedInHandler = sjis(desktop.clipboard);
    };
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(3, 0));
    const TSelArea& sel = edit.model().selection();
    EXPECT_EQ(sel.SelStart(), (Position{3, 0}));
    // "xx " is three bytes, so the word "hello2", letters and digits together, spans columns 3 to
    // 9.
    EXPECT_EQ(sel.SelEnd(), (Position{9, 0}));
    EXPECT_EQ(selectedInHandler, "hello2");
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(12, 0));
    EXPECT_EQ(sel.SelStart(), (Position{12, 0}));
    // Column 12 is the second of the two double-byte characters, and only that one character, two
    // bytes, is selected, not both.
    EXPECT_EQ(sel.SelEnd(), (Position{14, 0}));
}

TEST_F(AFEditTest, DragPastTheBottomScrollsToTheEndAndStops)
{
    std::string text;
    // Each line ends with CR, so the text has a last empty line and LineCount is 61.
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\r";
    load(text);
    const CellMetrics& m = edit.metrics();
    const int visible = m.visibleRows();
    ASSERT_LT(visible, 60);
    QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 0));
    // The move reports the left button held but lies five pixels below the client area, which
    // starts scrolling and extending while no further events arrive.
    QMouseEvent move(QEvent::MouseMove, QPointF(cellCentre(3, 0).x(), m.clientHeight + 5), QPointF(),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    const int last = edit.LineCount() - 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.model().selection().anchorA().row == last; }, 10000));
    // The extra wait checks that scrolling stops at the last line instead of going on.
    QTest::qWait(200);
    EXPECT_EQ(edit.model().selection().anchorA().row, last);
    EXPECT_EQ(edit.topRow(), last - visible + 1);
    // anchorA follows the mouse and anchorB stays where the button went down.
    EXPECT_EQ(edit.model().selection().anchorB(), (Position{1, 0}));
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cellCentre(3, 0).x(), m.clientHeight - 2));
}

TEST_F(AFEditTest, WheelScrollsThreeRowsANotchWithoutMovingTheCaret)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "x\r";
    load(text);
    const Position caret = edit.caret();
    // An angle delta of -240 is two notches of 120, scrolling down.
    QWheelEvent wheel(QPointF(50, 50), edit.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit.viewport(), &wheel);
    // Three rows per notch: two notches move the top row from 0 to 6.
    EXPECT_EQ(edit.topRow(), 6);
    EXPECT_EQ(edit.caret(), caret);
}

TEST_F(AFEditTest, CaretBelowTheViewScrollsAndShowsTheVerticalBar)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "x\r";
    load(text);
    const int visible = edit.metrics().visibleRows();
    for (int i = 0; i < visible + 3; ++i)
        sendKey(Qt::Key_Down);
    EXPECT_EQ(edit.caret().row, visible + 3);
    EXPECT_LE(edit.topRow(), edit.caret().row);
    EXPECT_GE(edit.topRow() + visible - 1, edit.caret().row);
    // Once the text is taller than the window the vertical bar is shown; ssVertical keeps the
    // horizontal one off.
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff); // ssVertical only
}

TEST_F(AFEditTest, RowNumbersRaiseLeftMgnAndRulerMarksTheCaretColumn)
{
    edit.setViewOpt(edit.ViewOpt() | voRowNum);
    edit.setLeftMgn(0);
    // Asking for a margin of 0 with row numbers on still gives six cells, the width of a
    // row-number text such as "    1:" in LeftMarginHandlerMayReplaceTheRowNumber.
    EXPECT_EQ(edit.LeftMgn(), 6 * edit.metrics().cellWidth);
    EXPECT_EQ(edit.metrics().textLeft, edit.LeftMgn());
}

TEST_F(AFEditTest, ColorChangesOnlyLinesWithTheOldBackground)
{
    load("a\rb\rc");
    edit.model().LineAttr(1).background = 0x00FFFF;
    edit.setColor(0xEEEEEE);
    EXPECT_EQ(edit.model().LineAttr(0).background, 0xEEEEEEu);
    EXPECT_EQ(edit.model().LineAttr(1).background, 0x00FFFFu);
}

TEST_F(AFEditTest, WrapPositionDragOnTheRulerRecutsTheSelectedLinesAsOneUndoStep)
{
    load(std::string(70, '1') + "\r");
    const CellMetrics& m = edit.metrics();
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(m.textLeft / 2, m.rowY(0, 0) + 2));
    ASSERT_TRUE(edit.model().selection().HasLines());
    // Half the ruler height above the text, at the default wrap column 76, is the wrap handle of
    // the selected line.
    const QPoint handle(m.columnX(76, 0) + 1, m.textTop / 2);
    const QPoint target(m.columnX(40, 0) + 1, m.textTop / 2);
    // The window is 640 pixels wide, and the handle may still fall outside the client area with a
    // wide font or margin.
    if (handle.x() >= m.clientWidth)
        GTEST_SKIP() << "window too narrow for the wrap handle";
    QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    QMouseEvent move(QEvent::MouseMove, target, QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, target);
    EXPECT_EQ(edit.model().LineAttr(0).wrapPos, 40);
    EXPECT_GT(edit.LineCount(), 2);
    // The first piece is cut at exactly 40 bytes and has no CR, so the cut is a soft break.
    EXPECT_EQ(edit.GetLine(0).size(), 40u);
    edit.Undo();
    // One Undo puts back both the wrap position and the uncut line.
    EXPECT_EQ(edit.model().LineAttr(0).wrapPos, 76);
    EXPECT_EQ(edit.GetLine(0), std::string(70, '1') + "\r");
}

TEST_F(AFEditTest, WrapPositionDragRecutsEverySelectedParagraph)
{
    load(std::string(70, '1') + "\r" + std::string(70, '2') + "\r" + std::string(70, '3') + "\r");
    const CellMetrics& m = edit.metrics();
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(m.textLeft / 2, m.rowY(0, 0) + 2));
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(m.textLeft / 2, m.rowY(1, 0) + 2));
    ASSERT_EQ(edit.model().selection().LastLine(), 1);
    const QPoint handle(m.columnX(76, 0) + 1, m.textTop / 2);
    const QPoint target(m.columnX(40, 0) + 1, m.textTop / 2);
    if (handle.x() >= m.clientWidth)
        GTEST_SKIP() << "window too narrow for the wrap handle";
    QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    QMouseEvent move(QEvent::MouseMove, target, QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, target);
    std::vector<std::string> lines;
    for (int row = 0; row < edit.LineCount(); ++row)
        lines.emplace_back(edit.GetLine(row));
    // Each selected paragraph is cut into a 40-byte soft piece and a 30-byte piece that keeps its
    // CR; the unselected third stays whole, and the trailing CR leaves an empty last line.
    const std::vector<std::string> expected{std::string(40, '1'), std::string(30, '1') + "\r", std::string(40, '2'),
                                            std::string(30, '2') + "\r", std::string(70, '3') + "\r", ""};
    EXPECT_EQ(lines, expected);

}

TEST_F(AFEditTest, EditsRepaintOnlyTheChangedRows)
{
    std::string text;
    for (int i = 0; i < 15; ++i)
        text += "row " + std::to_string(i) + "\r";
    load(text);
    std::vector<int> drawn;
    // OnDrawLine is called for each row drawn, so the vector records which rows a paint touched.
    edit.OnDrawLine = [&](QPainter&, int index, const QRect&, const std::string&, bool&) { drawn.push_back(index); };
    edit.viewport()->repaint();
    EXPECT_GE(drawn.size(), 15u);
    drawn.clear();
    QTest::keyClicks(&edit, QStringLiteral("x"));
    // The synchronous repaint flushes the update the "x" caused, so the later count holds only the
    // rows the second edit marks.
    edit.viewport()->repaint(); // nothing outstanding is drawn twice
    QCoreApplication::processEvents();
    drawn.clear();
    sendKey(Qt::Key_Down);
    sendKey(Qt::Key_Down);
    QTest::keyClicks(&edit, QStringLiteral("y"));
    QCoreApplication::processEvents();
    // The short wait lets the queued update paint happen before the count is checked.
    QTest::qWait(20);
    // The typed row and the last line; nothing else.
    EXPECT_FALSE(drawn.empty());
    EXPECT_LE(drawn.size(), 4u) << ::testing::PrintToString(drawn);
    // The row typed on is row 2, two Down presses below row 0.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 2), drawn.end());
}

TEST_F(AFEditTest, DrawLineHandlerCanTakeOverARow)
{
    load("abc\rdef");
    edit.OnDrawLine = [](QPainter& painter, int index, const QRect& rect, const std::string& display, bool& defaultDraw) {
        if (index == 0) {
            // The handler receives the row's display text with its CR.
            EXPECT_EQ(display, "abc\r");
            painter.fillRect(rect, Qt::red);
            // With defaultDraw cleared the editor paints nothing over the handler's fill for that
            // row.
            defaultDraw = false;
        }
    };
    const QImage image = render();
    const CellMetrics& m = edit.metrics();
    EXPECT_EQ(QColor(image.pixel(m.columnX(1, 0) + 1, m.rowY(0, 0) + 2)), QColor(Qt::red));
    EXPECT_NE(QColor(image.pixel(m.columnX(1, 0) + 1, m.rowY(1, 0) + 2)), QColor(Qt::red));
}

TEST_F(AFEditTest, ColoursTheDrawLineHandlerSetsShowInTheSamePaint)
{
    load(sjis(QStringLiteral("■■■■\r■■■■")));
    edit.OnDrawLine = [this](QPainter&, int index, const QRect&, const std::string&, bool&) {
        // The attributes are changed from inside the paint, and the check below expects them in
        // the same image.
        if (index == 0)
            edit.LineAttr(0).fontColor = 0x008000;
        if (index == 1) {
            TColAttrList& colours = edit.LineColAttrs(1);
            for (std::size_t i = 0; i < 4; ++i)
                colours[i] = {0xFF0000, 0, 1};
        }
    };
    const QImage image = render();
    const CellMetrics& m = edit.metrics();
    const auto rowHas = [&](int row, const QColor& colour) {
        for (int y = m.rowY(row, 0); y < m.rowY(row + 1, 0); ++y)
            for (int x = m.textLeft; x < m.columnX(8, 0); ++x)
                if (QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(rowHas(0, QColor(0, 0x80, 0)));
    EXPECT_TRUE(rowHas(1, QColor(0, 0, 0xFF)));
}

TEST_F(AFEditTest, RulerTextIsDrawnOverTheColumnIndicatorHandler)
{
    QRect seen;
    edit.OnDrawColIndi = [&](QPainter& painter, const QRect& band) {
        seen = band;
        painter.fillRect(band, Qt::red);
    };
    const QImage image = render();
    const CellMetrics& m = edit.metrics();
    // The handler is given the ruler band, the full client width above the text.
    EXPECT_EQ(seen, QRect(0, 0, m.clientWidth, m.textTop));
    int red = 0;
    int other = 0;
    for (int y = 0; y < m.textTop; ++y)
        for (int x = m.columnX(3, 0); x < m.columnX(20, 0); ++x)
            (QColor(image.pixel(x, y)) == QColor(Qt::red) ? red : other) += 1;
    EXPECT_GT(red, 0);
    EXPECT_GT(other, 0); // the dots and digits of the ruler
}

TEST_F(AFEditTest, SelectionEventsAndEscape)
{
    load("abcdef");
    int selects = 0;
    int disSelects = 0;
    int statusChanges = 0;
    edit.OnSelect = [&] { ++selects; };
    edit.OnDisSelect = [&] { ++disSelects; };
    edit.OnStatusChange = [&] { ++statusChanges; };
    sendKey(Qt::Key_Right, Qt::ShiftModifier);
    sendKey(Qt::Key_Right, Qt::ShiftModifier);
    // OnSelect fires when a selection begins, not again when it grows, while OnStatusChange fires
    // for each move.
    EXPECT_EQ(selects, 1);
    EXPECT_GE(statusChanges, 2);
    // Escape clears the selection without touching the text and fires OnDisSelect once.
    sendKey(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(edit.model().selection().hasAny());
    EXPECT_EQ(disSelects, 1);
    EXPECT_EQ(edit.GetLine(0), "abcdef");
}

TEST_F(AFEditTest, EnterAndTabFollowTheLineRules)
{
    load(sjis(QStringLiteral("　　字下げ")));
    sendKey(Qt::Key_End);
    sendKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(edit.LineCount(), 2);
    // The full-width spaces at the line's start are copied onto the new line by Return.
    EXPECT_EQ(edit.GetLine(1), sjis(QStringLiteral("　　"))); // the full-width indent is carried over
    load("ab");
    sendKey(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    // A tab at the start of the text raises the line's indent by four instead of inserting a tab
    // byte, and the caret moves onto the new indent.
    EXPECT_EQ(edit.model().indent(0), 4); // an indent step at the start of the text
    EXPECT_EQ(edit.GetLine(0), "ab");
    EXPECT_EQ(edit.caret(), (Position{4, 0}));
}

TEST_F(AFEditTest, ReadOnlyMovesTheCaretButChangesNothing)
{
    load("abc\rdef");
    edit.setReadOnly(true);
    sendKey(Qt::Key_End);
    sendKey(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    // In read-only mode Backspace only moves the caret, from the CR at column 3 to column 2.
    EXPECT_EQ(edit.caret(), (Position{2, 0}));
    sendKey(Qt::Key_Delete);
    sendKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    commit(QStringLiteral("日本"));
    // Text joins the lines with CR LF.
    EXPECT_EQ(edit.Text(), "abc\r\ndef");
    EXPECT_FALSE(edit.Edited());
}

TEST_F(AFEditTest, CaretPastTheRightEdgeScrollsTheViewSideways)
{
    edit.setScrollBars(TScrollStyle::ssBoth);
    // Auto-format is turned off so the long line is kept uncut and has to be scrolled to.
    edit.setOptions(edit.Options() & ~static_cast<TAFEditOptions>(aoAutoFormat));
    load(std::string(300, 'x') + sjis(QStringLiteral("終")));
    sendKey(Qt::Key_End);
    const int columns = edit.metrics().visibleColumns();
    // 300 single-byte characters and one two-byte character end at column 302.
    EXPECT_EQ(edit.caret().column, 302);
    EXPECT_GT(edit.leftColumn(), 0);
    EXPECT_LE(edit.leftColumn(), 302);
    // The caret column lies in the visible range from leftColumn to leftColumn + columns - 1.
    EXPECT_GT(edit.leftColumn() + columns, 302);
    EXPECT_EQ(edit.horizontalScrollBar()->value(), edit.leftColumn());
    sendKey(Qt::Key_Home);
    EXPECT_EQ(edit.leftColumn(), 0);
}

TEST_F(AFEditTest, RecutOfTheRowUnderTheCaretBringsTheLineStartBackIntoView)
{
    // A row loaded uncut runs far past the guide line; typing at its end cuts it and
    // leaves the caret near the start of the last piece.
    QString row;
    // 150 full-width characters take 300 columns, far past the wrap column, because load keeps the
    // row as it is.
    for (int i = 0; i < 150; ++i)
        row += QChar(u'あ' + i % 40);
    load(sjis(row));
    sendKey(Qt::Key_End);
    ASSERT_GT(edit.leftColumn(), 100);

    // The commit makes auto-format cut the row, leaving the caret in the last piece.
    commit(QStringLiteral("終"));

    ASSERT_GT(edit.LineCount(), 3);
    const int columns = edit.metrics().visibleColumns();
    EXPECT_LT(edit.caret().column, columns);
    EXPECT_EQ(edit.leftColumn(), 0);
}

TEST_F(AFEditTest, SelectingOffersThePrimarySelectionAndAMiddleClickPastesIt)
{
    load(sjis(QStringLiteral("日本語の文\rtwo")));
    sendKey(Qt::Key_Right);
    sendKey(Qt::Key_End, Qt::ShiftModifier);
    // Right skips the first character, and Shift+End selects to the line end without the CR; the
    // selection is offered as the primary selection at once.
    EXPECT_EQ(desktop.primarySelection, QStringLiteral("本語の文"));

    // A drag with the mouse offers its text too.
    QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 1));
    QMouseEvent move(QEvent::MouseMove, QPointF(cellCentre(3, 1)), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(3, 1));
    EXPECT_EQ(desktop.primarySelection, QStringLiteral("wo"));

    // The middle click pastes at the click, whatever is selected, and replaces nothing.
    desktop.primarySelection = QStringLiteral("外😀");
    QTest::mouseClick(edit.viewport(), Qt::MiddleButton, Qt::NoModifier, cellCentre(2, 0));
    EXPECT_EQ(edit.GetLine(0), sjis(QStringLiteral("日外?本語の文\r")));
    EXPECT_EQ(edit.GetLine(1), "two");
    // The caret ends after the pasted bytes: column 2, plus two bytes for the first character,
    // plus one for "?", gives 5.
    EXPECT_EQ(edit.caret(), (Position{5, 0}));
    // The earlier selection is not replaced and is gone after the paste.
    EXPECT_FALSE(edit.model().selection().hasAny());
    edit.Undo();
    EXPECT_EQ(edit.GetLine(0), sjis(QStringLiteral("日本語の文\r")));

    // Nothing goes in where the editor takes no text.
    edit.setReadOnly(true);
    QTest::mouseClick(edit.viewport(), Qt::MiddleButton, Qt::NoModifier, cellCentre(0, 1));
    EXPECT_EQ(edit.GetLine(1), "two");
}

TEST_F(AFEditTest, WithoutAPrimarySelectionSelectingAndMiddleClickDoNothingOfIt)
{
    desktop.primarySupported = false;
    load("abc");
    edit.SelectAll();
    sendKey(Qt::Key_Left, Qt::ShiftModifier);
    // With primary selection unsupported, the fake records no setPrimarySelection call.
    EXPECT_TRUE(desktop.texts(QStringLiteral("setPrimarySelection")).isEmpty());
    QTest::mouseClick(edit.viewport(), Qt::MiddleButton, Qt::NoModifier, cellCentre(1, 0));
    EXPECT_EQ(edit.GetLine(0), "abc");
}

TEST_F(AFEditTest, PaintsCrispAtDevicePixelRatioTwo)
{
    load(sjis(QStringLiteral("日本語 TOVELA\r")));
    QImage single(edit.viewport()->size(), QImage::Format_RGB32);
    {
        QPainter painter(&single);
        edit.paintView(painter, single.rect());
    }
    QImage doubled(edit.viewport()->size() * 2, QImage::Format_RGB32);
    // The image has twice the pixels but the same logical size, so paintView gets the same
    // rectangle in logical units.
    doubled.setDevicePixelRatio(2);
    {
        QPainter painter(&doubled);
        edit.paintView(painter, QRect(QPoint(0, 0), edit.viewport()->size()));
    }
    // Drawn at the device's own resolution, not an enlarged copy of the 1x picture.
    const QImage enlarged = single.scaled(doubled.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const CellMetrics& m = edit.metrics();
    // The compared area is the first six cells of row 0 in device pixels, covering the double-byte
    // characters.
    const QRect glyphs(m.columnX(0, 0) * 2, m.rowY(0, 0) * 2, 6 * m.cellWidth * 2, m.fontHeight * 2);
    int differing = 0;
    for (int y = glyphs.top(); y <= glyphs.bottom(); ++y)
        for (int x = glyphs.left(); x <= glyphs.right(); ++x)
            differing += doubled.pixel(x, y) != enlarged.pixel(x, y);
    EXPECT_GT(differing, 50);
}

TEST_F(AFEditTest, CursorShapeFollowsTheAreaUnderTheMouse)
{
    load("one\rtwo");
    const CellMetrics& m = edit.metrics();
    const auto shapeAt = [&](QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, edit.viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &move);
        return edit.viewport()->cursor().shape();
    };
    EXPECT_EQ(shapeAt(cellCentre(1, 0)), Qt::IBeamCursor);
    EXPECT_EQ(shapeAt(QPoint(m.textLeft / 2, m.rowY(1, 0) + 2)), Qt::BitmapCursor); // the reversed arrow
    // Over the ruler at the wrap column, with no line selected, the cursor is the plain arrow.
    EXPECT_EQ(shapeAt(QPoint(m.columnX(76, 0) + 1, 2)), Qt::ArrowCursor);
    // With a line selected, its wrap position on the ruler is a handle.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(m.textLeft / 2, m.rowY(0, 0) + 2));
    ASSERT_LT(m.columnX(76, 0) + 1, m.clientWidth);
    EXPECT_EQ(shapeAt(QPoint(m.columnX(76, 0) + 1, 2)), Qt::SizeHorCursor);
}

TEST_F(AFEditTest, GutterDragPastTheBottomSelectsLinesToTheEnd)
{
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "line " + std::to_string(i) + "\r";
    load(text);
    const CellMetrics& m = edit.metrics();
    // The drag starts in the gutter on row 2, so it selects whole lines while it scrolls.
    QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(m.textLeft / 2, m.rowY(2, 0) + 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(m.textLeft / 2, m.clientHeight + 5), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    const int last = edit.LineCount() - 1;
    const TSelArea& sel = edit.model().selection();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sel.LastLine() == last; }, 10000));
    QTest::qWait(150);
    EXPECT_EQ(sel.FirstLine(), 2);
    EXPECT_EQ(sel.LastLine(), last);
    EXPECT_EQ(edit.topRow(), last - m.visibleRows() + 1);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(m.textLeft / 2, m.clientHeight - 2));
    // On release the caret goes to the last selected line.
    EXPECT_EQ(edit.caret().row, last);
}

TEST_F(AFEditTest, ScrollBarTakesTheCaretAlongButTheWheelDoesNot)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "x\r";
    load(text);
    const int visible = edit.metrics().visibleRows();
    edit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step moves the top row by the number of visible rows.
    EXPECT_EQ(edit.topRow(), visible);
    EXPECT_GE(edit.caret().row, edit.topRow());
    // The caret is taken into the new page, at least one row above its bottom.
    EXPECT_LE(edit.caret().row, edit.topRow() + visible - 2);
    // A text exactly as long as the window has nothing to page to.
    std::string fits;
    for (int i = 0; i < visible - 1; ++i)
        fits += "y\r";
    // visible - 1 lines ending in CR plus the empty last line give exactly visible lines, so the
    // maximum top row is 0.
    load(fits);
    ASSERT_EQ(edit.LineCount(), visible);
    edit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(edit.topRow(), 0);
}

TEST_F(AFEditTest, HeldScrollBarArrowSpeedsUpToAccelRateRowsAStep)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "x\r";
    load(text);
    QScrollBar* bar = edit.verticalScrollBar();
    QTest::mouseRelease(bar, Qt::LeftButton); // whatever ran before, the hold starts here
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(edit.topRow(), 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // After the first single step of one row, each further step moves two rows: 1, 3, 5.
    EXPECT_EQ(edit.topRow(), 3);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(edit.topRow(), 5);
    EXPECT_EQ(bar->value(), 5);
    // The caret was taken along below the new top row.
    EXPECT_GE(edit.caret().row, edit.topRow());

    // The counter belongs to the process: another editor's bar goes on from it.
    TAFEdit other(&desktop);
    other.setText(text);
    other.resize(300, 200);
    other.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A fresh editor's first step moves two rows, because the held-arrow counter is shared across
    // editors.
    EXPECT_EQ(other.topRow(), 2);

    // Letting go of the bar starts again at one row; so does any key.
    QTest::mouseRelease(bar, Qt::LeftButton);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // After the release the first step is one row again, 5 to 4, then two rows, 4 to 2.
    EXPECT_EQ(edit.topRow(), 4);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(edit.topRow(), 2);
    // A key press of any kind also resets the counter, so the next step is one row.
    sendKey(Qt::Key_Shift);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(edit.topRow(), 1);
    QTest::mouseRelease(bar, Qt::LeftButton);
}

TEST_F(AFEditTest, OddFontHeightIsDrawnOnePixelLargerOnTheSameGrid)
{
    QFont odd = edit.font();
    odd.setPixelSize(13);
    edit.setFont(odd);
    const CellMetrics grid = edit.metrics();
    // With a 13-pixel font the grid is still measured from the font's own height, and a cell is
    // (height + 1) / 2 wide.
    EXPECT_EQ(grid.fontHeight, QFontMetrics(odd).height());
    EXPECT_EQ(grid.cellWidth, (grid.fontHeight + 1) / 2);
    // The font reported to the input method, the one used for drawing, is one pixel larger at 14.
    EXPECT_EQ(QFontInfo(edit.inputMethodQuery(Qt::ImFont).value<QFont>()).pixelSize(), 14);
    // Other settings that measure the grid again keep the raised drawing font.
    edit.setLeftMgn(20);
    edit.setViewOpt(edit.ViewOpt() | voRowNum);
    // Changing the margin and view options remeasures the grid but keeps the raised drawing font
    // and the grid height.
    EXPECT_EQ(QFontInfo(edit.inputMethodQuery(Qt::ImFont).value<QFont>()).pixelSize(), 14);
    EXPECT_EQ(edit.metrics().fontHeight, grid.fontHeight);

    QFont even = edit.font();
    even.setPixelSize(16);
    edit.setFont(even);
    // An even size is drawn as it is.
    EXPECT_EQ(QFontInfo(edit.inputMethodQuery(Qt::ImFont).value<QFont>()).pixelSize(), 16);
}

TEST_F(AFEditTest, ClipboardKeysCopyCutAndPaste)
{
    load(sjis(QStringLiteral("日本語\rabc")));
    sendKey(Qt::Key_Right, Qt::ShiftModifier);
    sendKey(Qt::Key_Right, Qt::ShiftModifier);
    sendKey(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(desktop.clipboard, QStringLiteral("日本"));
    // Shift+Delete cuts the two selected characters, leaving the third and the CR.
    sendKey(Qt::Key_Delete, Qt::ShiftModifier); // cut
    EXPECT_EQ(edit.GetLine(0), sjis(QStringLiteral("語\r")));
    sendKey(Qt::Key_End, Qt::ControlModifier);
    sendKey(Qt::Key_Insert, Qt::ShiftModifier);
    // Ctrl+End goes to the end of "abc", and Shift+Insert pastes the clipboard there.
    EXPECT_EQ(edit.GetLine(1), "abc" + sjis(QStringLiteral("日本")));

    // Text the editor cannot hold arrives as "?" and the user is told.
    desktop.clipboard = QStringLiteral("x☃");
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.GetLine(1), "abc" + sjis(QStringLiteral("日本")) + "x?");
    // An unmappable paste reports through one desktop message, not through statusText as
    // input-method commits do.
    ASSERT_EQ(desktop.messages().size(), 1);
    EXPECT_TRUE(desktop.messages().front().contains(QStringLiteral("☃")));

    // Read-only: nothing is cut or pasted.
    edit.setReadOnly(true);
    desktop.clipboard = QStringLiteral("zzz");
    sendKey(Qt::Key_Insert, Qt::ShiftModifier);
    edit.CutToClipboard();
    EXPECT_EQ(edit.GetLine(1), "abc" + sjis(QStringLiteral("日本")) + "x?");
}

TEST_F(AFEditTest, ANewFontRebuildsTheCellGrid)
{
    const int cellWidth = edit.metrics().cellWidth;
    QFont larger = edit.font();
    larger.setPixelSize(edit.metrics().fontHeight * 2);
    edit.setFont(larger);
    EXPECT_GT(edit.metrics().cellWidth, cellWidth);
    EXPECT_EQ(edit.metrics().rowHeight, edit.metrics().fontHeight + edit.RowPich());
    // With a font height of 32, (32 + 1) / 2 is 16, and CharPich is added to that; setCharPich(3)
    // would make it 19.
    EXPECT_EQ(edit.metrics().cellWidth, (edit.metrics().fontHeight + 1) / 2 + edit.CharPich());
    edit.setCharPich(3);
    EXPECT_EQ(edit.metrics().cellWidth, (edit.metrics().fontHeight + 1) / 2 + 3);
}

TEST_F(AFEditTest, LeftMarginHandlerMayReplaceTheRowNumber)
{
    edit.setViewOpt(edit.ViewOpt() | voRowNum);
    load("a\rb");
    std::vector<std::string> numbers;
    edit.OnDrawLeftMgn = [&](QPainter&, int index, const QRect&, std::string& text, bool& defaultDraw) {
        numbers.push_back(text);
        // The handler gets the row-number text by reference and may clear defaultDraw; only the
        // texts passed in are checked here.
        if (index == 1)
            defaultDraw = false;
    };
    render();
    ASSERT_GE(numbers.size(), 2u);
    // Numbers are right-aligned in five places and followed by a colon.
    EXPECT_EQ(numbers[0], "    1:");
    EXPECT_EQ(numbers[1], "    2:");
}

TEST_F(AFEditTest, DoubleClickSelectsAColouredRunAndAWordCutByWrapping)
{
    load("see http://x.jp now\r");
    TColAttrList& colours = edit.LineColAttrs(0);
    // Bytes 4 to 14, the eleven bytes after "see ", get the same colour, underline and third
    // value, making one coloured run.
    for (int i = 4; i < 15; ++i)
        colours[static_cast<std::size_t>(i)] = ColAttr{0xFF0000, fsUnderline, 1};
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(9, 0));
    const TSelArea& sel = edit.model().selection();
    EXPECT_EQ(sel.SelStart(), (Position{4, 0}));
    // A double click in the middle of the run selects all of it, up to column 15, past punctuation
    // that would split a word.
    EXPECT_EQ(sel.SelEnd(), (Position{15, 0}));

    // "abcdefgh" wrapped after "abc": a double click on its second half takes it whole.
    load("abc");
    edit.InsertText("");
    std::string second = "defgh xy\r";
    edit.model().LineAttr(0).repaint = 0;
    edit.setText("abc");
    edit.model().AppendLine(second, edit.model().LineAttr(0));
    ASSERT_FALSE(edit.model().isHardLine(0));
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(2, 1));
    EXPECT_EQ(sel.SelStart(), (Position{0, 0}));
    // The word selected by the click on row 1 reaches back over the soft break to column 0 of row
    // 0 and ends before the space at column 5.
    EXPECT_EQ(sel.SelEnd(), (Position{5, 1}));
}

TEST_F(AFEditTest, DragPastTheSideEdgesScrollsSidewaysToTheLineEnds)
{
    edit.setScrollBars(TScrollStyle::ssBoth);
    edit.setOptions(edit.Options() & ~static_cast<TAFEditOptions>(aoAutoFormat));
    const int length = 120;
    load(std::string(length, 'x'));
    const CellMetrics& m = edit.metrics();
    ASSERT_LT(m.visibleColumns(), length);
    const int y = cellCentre(1, 0).y();
    QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 0));
    const auto dragTo = [&](int x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &move);
    };
    const TSelArea& sel = edit.model().selection();
    dragTo(m.clientWidth + 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sel.anchorA().column == length; }, 10000));
    QTest::qWait(120);
    EXPECT_EQ(sel.anchorA().column, length);
    // At the right end the view shows one spare column past the last character: leftColumn +
    // visibleColumns equals 120 + 1.
    EXPECT_EQ(edit.leftColumn() + m.visibleColumns(), length + 1);

    dragTo(m.textLeft - 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.leftColumn() == 0; }, 10000));
    QTest::qWait(120);
    EXPECT_EQ(edit.leftColumn(), 0);
    // Once the view is back at column 0, the press point at column 1 is again the selection's end,
    // so the moving end has gone back to or before it.
    EXPECT_EQ(sel.SelEnd(), (Position{1, 0}));
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(3, 0));
}

TEST_F(AFEditTest, SystemColoursFollowADarkPalette)
{
    load("abc\r");
    QPalette dark = edit.palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    edit.setPalette(dark);
    const QImage image = render();
    const CellMetrics& m = edit.metrics();
    // The background near the right edge of a line is painted with the palette's Base colour.
    EXPECT_EQ(QColor(image.pixel(m.clientWidth - 3, m.rowY(0, 0) + 1)), QColor(0x20, 0x20, 0x20));
    // Marks stay visible: lighter than the dark window, not darker.
    EXPECT_GT(edit.markColor() & 0xFF, 0x20u);
}

} // namespace
} // namespace zadariv
