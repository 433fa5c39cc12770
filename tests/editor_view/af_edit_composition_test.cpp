// The editor widget while an input method composes: real QInputMethodEvent events, the
// model and the drawn image checked.
#include "editor/view/af_edit.h"

#include "fake_desktop_services.h"
#include "store/cp932_codec.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTest>
#include <QTextCharFormat>

#include <gtest/gtest.h>

namespace zadariv {
namespace {

// Converts to CP932 bytes, the form setText and GetLine use.
std::string sjis(const QString& text) { return cp932::encode(text).bytes; }

class CompositionTest : public ::testing::Test {
protected:
    // The widget is shown, activated and focused so that input method and focus events reach it.
    // processEvents lets those events settle before a test starts.
    CompositionTest() : edit(&desktop)
    {
        edit.applyMainWindowSettings();
        edit.resize(640, 400);
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
        QCoreApplication::processEvents();
    }

    void load(const QString& text, int wrap = 76)
    {
        // The wrap position is set before the text, so the loaded text is laid out with it.
        edit.setDefWrapPos(wrap);
        edit.setText(sjis(text));
    }

    void compose(const QString& text, QList<QInputMethodEvent::Attribute> attributes = {})
    {
        // A preedit-only event has no commit string, so the text model is left alone.
        QInputMethodEvent event(text, attributes);
        QApplication::sendEvent(&edit, &event);
    }

    void commit(const QString& text)
    {
        // An empty preedit with a commit string ends the composition and types the committed text.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&edit, &event);
    }

    void sendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(&edit, &release);
    }

    QImage render()
    {
        // Paints through paintView into an off-screen image, so the pixels do not depend on the
        // screen.
        QImage image(edit.viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        edit.paintView(painter, image.rect());
        return image;
    }

    QRect cells(int column, int row, int count) const
    {
        const CellMetrics& m = edit.metrics();
        // Pixel rectangle of count cells starting at column and row, relative to the scrolled
        // view.
        return {m.columnX(column, edit.leftColumn()), m.rowY(row, edit.topRow()), count * m.cellWidth, m.fontHeight};
    }

    // The query's answer in viewport pixels.
    QPoint candidatePoint() const
    {
        const QRect rect = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Maps the cursor rectangle from the widget to viewport pixels, so it can be compared with
        // cells().
        return edit.viewport()->mapFrom(&edit, rect.topLeft());
    }

    testing::FakeDesktopServices desktop;
    TAFEdit edit;
};

TEST_F(CompositionTest, TextAfterTheCaretIsDrawnWhereTheCommitWillPutIt)
{
    load(QStringLiteral("abcdXY"));
    edit.model().setCaret({4, 0});
    compose(QStringLiteral("にほん"));
    const QImage during = render();
    EXPECT_EQ(edit.GetLine(0), "abcdXY");
    commit(QStringLiteral("にほん"));
    const QImage after = render();
    // "XY" moved on by the six cells of the composition, before and after the commit
    // (the caret's own pixels at the cell's left edge aside).
    const QRect moved = cells(10, 0, 2).adjusted(3, 0, 0, 0);
    EXPECT_EQ(during.copy(moved), after.copy(moved));
    // During composition, columns 4 and 5 show the composition, not XY.
    EXPECT_NE(during.copy(cells(4, 0, 2).adjusted(3, 0, 0, 0)), during.copy(moved));
}

TEST_F(CompositionTest, ALongCompositionIsCutAtTheWrapPositionAndPushesTheRowsBelowDown)
{
    load(QStringLiteral("abcdefgh\nnext"), 12);
    edit.model().setCaret({8, 0});
    compose(QStringLiteral("わたしはにほんご"));
    ASSERT_TRUE(edit.preeditLayout());
    const PreeditLayout& layout = *edit.preeditLayout();
    // With wrap 12 and the caret at 8, わ fills cells 8 to 9 and た cells 10 to 11. し would cross
    // column 12, so it starts row 1.
    EXPECT_EQ(layout.characters().at(1).at, (Cell{10, 0}));
    EXPECT_EQ(layout.characters().at(2).at, (Cell{0, 1}));
    const int composedRows = layout.viewLineCount(edit.LineCount());
    const QImage during = render();
    commit(QStringLiteral("わたしはにほんご"));
    // The committed text wraps into exactly as many lines as the composition showed.
    EXPECT_EQ(edit.LineCount(), composedRows);
    const QImage after = render();
    // Row by row the composed view is the committed one, the row pushed down included;
    // the caret's row only up to the caret.
    const int caretRow = edit.caret().row;
    for (int row = 0; row < composedRows; ++row) {
        // Past the caret, the caret's row holds the composition's cursor during composition and
        // the moved text after the commit, so only the part before the caret is compared.
        const QRect text = row == caretRow ? cells(0, row, edit.caret().column) : cells(0, row, 12);
        EXPECT_EQ(during.copy(text), after.copy(text)) << row;
    }
}

TEST_F(CompositionTest, TheViewScrollsToTheCompositionsCursor)
{
    edit.resize(200, 120);
    QCoreApplication::processEvents();
    load(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh"), 10);
    const std::string text = edit.Text();
    const int visible = edit.metrics().visibleRows();
    // The caret is at column 1 of the last visible row, so 13 two-cell characters at wrap 10 run
    // onto rows below the view.
    edit.model().setCaret({1, visible - 1});
    compose(QStringLiteral("にほんごをにゅうりょくする"));
    // cursorAt(13) is the composition's cursor after its last character.
    const Cell cursor = edit.preeditLayout()->cursorAt(13);
    EXPECT_GE(cursor.row, visible);
    EXPECT_LE(edit.topRow(), cursor.row);
    EXPECT_LT(cursor.row, edit.topRow() + visible);
    // Scrolling for the composition leaves the text untouched.
    EXPECT_EQ(edit.Text(), text);
}

TEST_F(CompositionTest, TheFocusedSegmentIsDrawnInItsStyleAndTheCandidateWindowFollowsIt)
{
    load(QStringLiteral("ab"));
    edit.model().setCaret({2, 0});
    QTextCharFormat focused;
    focused.setBackground(QColor(200, 0, 0));
    focused.setForeground(QColor(255, 255, 255));
    QTextCharFormat plain;
    plain.setUnderlineStyle(QTextCharFormat::DashUnderline);
    const QString text = QStringLiteral("私は日本語を");
    compose(text, {{QInputMethodEvent::TextFormat, 0, 2, plain},
                   {QInputMethodEvent::TextFormat, 2, 4, focused},
                   {QInputMethodEvent::Cursor, 6, 0, {}}});
    const QImage image = render();
    const auto reddish = [&](const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += QColor(image.pixel(x, y)) == QColor(200, 0, 0);
        return count;
    };
    // Eight cells of red at least four pixels high show the focused segment is filled; the plain
    // segment has none.
    EXPECT_GT(reddish(cells(6, 0, 8)), 8 * edit.metrics().cellWidth * 4); // 日本語を
    EXPECT_EQ(reddish(cells(2, 0, 4)), 0);                                  // 私は
    // The candidate window sits at the focused segment's first cell, column 6.
    EXPECT_EQ(candidatePoint().x(), cells(6, 0, 1).left());

    // Converting on moves the focus and the candidate window with it.
    compose(text, {{QInputMethodEvent::TextFormat, 0, 2, focused}, {QInputMethodEvent::TextFormat, 2, 4, plain}});
    EXPECT_EQ(candidatePoint().x(), cells(2, 0, 1).left());
}

TEST_F(CompositionTest, TheUnderlineRunsOnAcrossCharacters)
{
    load(QString());
    compose(QStringLiteral("にほんご"));
    const QImage image = render();
    const CellMetrics& m = edit.metrics();
    // The underline row lies just below the glyph cell.
    const int y = m.rowY(0, 0) + m.fontHeight;
    const QColor ink = QColor(image.pixel(m.columnX(1, 0), y));
    // The same colour from column 0 to column 8 shows one unbroken line under all four characters.
    for (int x = m.columnX(0, 0); x < m.columnX(8, 0); ++x)
        EXPECT_EQ(QColor(image.pixel(x, y)), ink) << x;
    // Three pixels lower the colour differs, so this is a line, not a filled band.
    EXPECT_NE(ink, QColor(image.pixel(m.columnX(1, 0), y + 3)));
}

TEST_F(CompositionTest, AnEmojiIsOneCharacterInTwoCellsAndCommitsAsOneQuestionMark)
{
    load(QString());
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    compose(QStringLiteral("a") + emoji + QStringLiteral("b"));
    const auto& placed = edit.preeditLayout()->characters();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[1].at, (Cell{1, 0}));
    // The surrogate pair counts as one placed character, two cells wide, so b starts at cell 3.
    EXPECT_EQ(placed[1].cells, 2);
    EXPECT_EQ(placed[2].at, (Cell{3, 0}));
    commit(QStringLiteral("a") + emoji + QStringLiteral("b"));
    // CP932 cannot encode the emoji, so the commit stores a single '?'.
    EXPECT_EQ(edit.GetLine(0), "a?b");
}

TEST_F(CompositionTest, TheInputMethodHearsOfEverySelectionChangeAtOnce)
{
    load(QStringLiteral("ab記者"));
    QString seen = QStringLiteral("(none)");
    // Records the selection whenever an update names ImCurrentSelection.
    QObject::connect(&edit, &TAFEdit::inputMethodUpdated, [&](Qt::InputMethodQueries queries) {
        if (queries & Qt::ImCurrentSelection)
            seen = edit.inputMethodQuery(Qt::ImCurrentSelection).toString();
    });
    edit.model().setCaret({2, 0});
    // Shift+End from column 2 selects the two double-byte characters.
    sendKey(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(seen, QStringLiteral("記者"));
    // Left collapses the selection, so an empty selection is reported.
    sendKey(Qt::Key_Left);
    EXPECT_EQ(seen, QString());

    // A mouse selection too.
    const CellMetrics& m = edit.metrics();
    const QPoint from(m.columnX(0, 0) + 1, m.rowY(0, 0) + 2);
    QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(edit.viewport(), QPoint(m.columnX(2, 0) + 1, from.y()));
    // A drag from column 0 to column 2 reports "ab" when it ends.
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(m.columnX(2, 0) + 1, from.y()));
    EXPECT_EQ(seen, QStringLiteral("ab"));
}

TEST_F(CompositionTest, ACancelledCompositionNeverReachesTheBox)
{
    load(QStringLiteral("ab"));
    edit.model().setCaret({2, 0});
    compose(QStringLiteral("にほんご"));
    // An empty preedit with no commit clears the composition.
    compose(QString()); // Escape in the input method
    EXPECT_TRUE(edit.preeditText().isEmpty());
    EXPECT_FALSE(edit.preeditLayout());
    EXPECT_EQ(edit.GetLine(0), "ab");
    // The text is unchanged and has no undo entry.
    EXPECT_FALSE(edit.Edited());
}

TEST_F(CompositionTest, AClickEndsTheCompositionBeforeTheCaretMoves)
{
    // No input method answers here, so the composition is dropped, never typed at the click.
    load(QStringLiteral("abcdef"));
    edit.model().setCaret({6, 0});
    compose(QStringLiteral("にほんご"));
    const CellMetrics& m = edit.metrics();
    // The click lands at column 2 after the composition has been dropped.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(m.columnX(2, 0) + 1, m.rowY(0, 0) + 2));
    EXPECT_TRUE(edit.preeditText().isEmpty());
    EXPECT_EQ(edit.GetLine(0), "abcdef");
    EXPECT_EQ(edit.caret(), (Position{2, 0}));
}

TEST_F(CompositionTest, TheFocusLeavingDropsWhatIsLeftOfTheComposition)
{
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    load(QStringLiteral("ab"));
    edit.model().setCaret({2, 0});
    compose(QStringLiteral("にほんご"));
    QApplication::setActiveWindow(&other);
    other.setFocus();
    // Processing events lets the focus-out reach the widget, which clears the composition without
    // committing it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit.preeditText().isEmpty());
    EXPECT_EQ(edit.GetLine(0), "ab");
}

} // namespace
} // namespace zadariv
