/*
 * These tests cover the main window's text commands, each fired by its action's object name, with
 * the fake desktop standing in for clipboard, beeps, message boxes and file opening. The editor
 * holds CP932 bytes, so expected text is built with sjis from UTF-8 literals and compared byte for
 * byte. They cover full-width to half-width conversion, clip-in with its time stamps, and
 * Shift+Enter handing a box to an external editor. They also check the question asked when another
 * program changed the box, and which Edit menu items are enabled in each state.
 */
#include "window_fixture.h"

#include "qt_printers.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "store/box_files.h"
#include "store/cp932_codec.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

// Literals in the source are UTF-8. They must be encoded to compare with the editor's CP932 text.
std::string sjis(const char* utf8)
{
    return cp932::encode(QString::fromUtf8(utf8)).bytes;
}

class TextCommandsTest : public testing::WindowFixture {
protected:
    void run(TForm1& window, const char* item) { window.commands().action(QString::fromLatin1(item))->trigger(); }
    static bool matches(const QString& text, const char* pattern)
    {
        // The pattern is not anchored unless it contains ^ and $ itself. Every pattern here does.
        return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
    }
};

TEST_F(TextCommandsTest, FullWidthConversionReplacesTheSelectionAndLeavesTheClipboard)
{
    writeBytes(memo() / "A001.txt", "x\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    TAFEdit& edit = window->editor();
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"ＡＢＣ　１２３とカタカナ", "ABC 123とカタカナ"},
        {"aＢc ￥”－表示", "aBc \\\"-表示"},
    };
    for (const auto& c : cases) {
        edit.setText(sjis(c.text));
        edit.SelectAll();
        edit.setFocus();
        run(*window, "ZentoHan");
        EXPECT_EQ(edit.Text(), sjis(c.expected)) << c.text;
        // After the conversion the clipboard holds the originally selected text followed by a line
        // feed.
        EXPECT_EQ(desktop.clipboard, QString::fromUtf8(c.text) + "\n");
        edit.Undo();
        // A single Undo restores the original, so the conversion counts as one edit.
        EXPECT_EQ(edit.Text(), sjis(c.text)) << "one undo step";
    }

    // Inside a line: only the selected characters change, the line stays one line.
    edit.setText(sjis("x\tＡＢ  Ｃy\r\nnext"));
    const int tabStop = edit.TabSize();
    // Columns count display width, and a full-width letter takes two. Eight columns after the tab
    // stop therefore cover "ＡＢ", two spaces and "Ｃ", and the tab and "y" stay out of the
    // selection.
    edit.model().selection().SetAnchorA({tabStop, 0});
    edit.model().selection().SetAnchorB({tabStop + 8, 0});
    edit.model().setCaret({tabStop + 8, 0});
    edit.setFocus();
    run(*window, "ZentoHan");
    EXPECT_EQ(edit.Text(), sjis("x\tAB  Cy\r\nnext"));

    // Nothing selected: the clipboard's text is converted in at the caret.
    edit.setText("[]");
    edit.model().setCaret({1, 0});
    desktop.clipboard = QStringLiteral("Ｆ１");
    // With no selection, Y1 inserts the converted clipboard text at the caret and leaves the
    // clipboard as it was.
    run(*window, "Y1");
    EXPECT_EQ(edit.Text(), "[F1]");
    EXPECT_EQ(desktop.clipboard, QStringLiteral("Ｆ１"));

    // With the grid focused nothing happens.
    edit.setText(sjis("ＡＢ"));
    edit.SelectAll();
    // The conversion works only on the focused editor. With the grid focused, the selected text
    // stays as it is.
    window->grid().setFocus();
    run(*window, "ZentoHan");
    EXPECT_EQ(edit.Text(), sjis("ＡＢ"));
}

TEST_F(TextCommandsTest, ClipInSavesPendingEditsFirstAndTheStampSetsTheTimeFormat)
{
    writeBytes(memo() / "A001.txt", "saved\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    TAFEdit& edit = window->editor();
    edit.model().setCaret({5, 0});
    edit.InsertText(" and edited");
    // The edit is still unsaved at this point. Clip-in must write it before appending, or the
    // append would lose it.
    ASSERT_TRUE(edit.Edited());

    desktop.clipboard = QStringLiteral("clipped\nline");
    run(*window, "Clipin");
    desktop.clipboard = QStringLiteral("again");
    run(*window, "X1");

    const QString box = QString::fromStdString(readBytes(memo() / "A001.txt"));
    // Each clip-in appends the clipboard text with "\r\n" line ends, followed by a stamp line of
    // two-digit month, day, hour and minute.
    EXPECT_TRUE(matches(box, "^saved and edited\r\nclipped\r\nline\r\n# \\d\\d/\\d\\d \\d\\d:\\d\\d #\r\n"
                             "again\r\n# \\d\\d/\\d\\d \\d\\d:\\d\\d #\r\n$"))
        << box.toStdString();
    // The editor shows the box as it is now, with nothing left to save.
    EXPECT_EQ(QString::fromStdString(edit.Text()), box);
    EXPECT_FALSE(edit.Edited());
    // Each clip-in beeps once, which gives two beeps here.
    EXPECT_EQ(desktop.texts(QStringLiteral("beep")).size(), 2);

    // After a stamp the date command's time has two-digit hours.
    edit.setText("");
    run(*window, "datepaste");
    // After a stamp has been used, the date command's time carries seconds and two-digit hours.
    // The command inserts the same text into the editor's first line.
    EXPECT_TRUE(matches(desktop.clipboard, "^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$")) << desktop.clipboard.toStdString();
    EXPECT_EQ(QString::fromStdString(std::string(edit.GetLine(0))), desktop.clipboard);

    // Onto an empty cell: a new box with the text and one stamp.
    ASSERT_TRUE(window->grid().setCurrentCell(3, 4));
    desktop.clipboard = QStringLiteral("new");
    run(*window, "PMMClipin");
    EXPECT_TRUE(matches(QString::fromStdString(readBytes(memo() / "C004.txt")), "^new\r\n# [^#]+ #\r\n$"));
    EXPECT_EQ(window->grid().model().text(3, 4), "new");
}

TEST_F(TextCommandsTest, ShiftEnterStartsTheExternalEditorFromTheEditorAndTheGrid)
{
    for (const bool fromGrid : {false, true}) {
        writeBytes(memo() / "A001.txt", "text\r\n");
        auto window = startWindow();
        ASSERT_TRUE(window);
        TAFEdit& edit = window->editor();
        edit.model().setCaret({4, 0});
        edit.InsertText("!");
        // The log is cleared so that only the openFile call from this key press is counted.
        desktop.calls.clear();
        QWidget* target = fromGrid ? static_cast<QWidget*>(&window->grid()) : &edit;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return, Qt::ShiftModifier);

        EXPECT_EQ(desktop.texts(QStringLiteral("openFile")), QStringList{pathText(memo() / "A001.txt")}) << fromGrid;
        // Saved as it was, without a line break from the key, and locked here.
        EXPECT_EQ(readBytes(memo() / "A001.txt"), "text!\r\n") << fromGrid;
        // While the external editor has the box, the built-in editor is disabled.
        EXPECT_FALSE(edit.isEnabled());
        // Its own save is not news from another program.
        EXPECT_EQ(window->session().noticeDiskChange(), QString()) << fromGrid;
        // Nothing goes into the locked editor, where it could never be saved.
        desktop.clipboard = QStringLiteral("pasted");
        run(*window, "Paste1");
        run(*window, "datepaste");
        EXPECT_EQ(edit.Text(), "text!\r\n") << fromGrid;
        window.reset();
    }
}

TEST_F(TextCommandsTest, ExternalEditorAsksBeforeOverwritingABoxAnotherProgramChanged)
{
    writeBytes(memo() / "A001.txt", "text\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    TAFEdit& edit = window->editor();
    edit.InsertText("mine ");
    // The file is changed behind the editor's back after it loaded the box, while the editor holds
    // unsaved text.
    writeBytes(memo() / "A001.txt", "theirs\r\n");

    // Staying on the box: nothing is written, no other editor opens, the edits stay.
    desktop.yesNoCancelAnswers = {Answer::Cancel};
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(desktop.texts(QStringLiteral("yesNoCancel:上書き")).size(), 1);
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "theirs\r\n");
    EXPECT_TRUE(desktop.texts(QStringLiteral("openFile")).isEmpty());
    EXPECT_TRUE(edit.isEnabled());
    // GetLine returns the line with its trailing "\r".
    EXPECT_EQ(edit.GetLine(0), "mine text\r");
}

TEST_F(TextCommandsTest, TheEditMenuOffersWhatTheEditorCanDoNow)
{
    const QStringList items{"Undo1", "reload1", "Cut1", "Copy1", "Paste1", "Delete1", "KA1selall", "Clipin", "ZentoHan"};
    const struct {
        const char* name;
        bool reference;
        bool clipboardText;
        bool edited;
        QStringList enabled;
    } cases[] = {
        {"plain", false, true, false,
         {"Undo1", "Cut1", "Copy1", "Paste1", "Delete1", "KA1selall", "Clipin", "ZentoHan"}},
        {"empty clipboard", false, false, false, {"Undo1", "Cut1", "Copy1", "Delete1", "KA1selall", "ZentoHan"}},
        {"edited", false, true, true,
         {"Undo1", "reload1", "Cut1", "Copy1", "Paste1", "Delete1", "KA1selall", "Clipin", "ZentoHan"}},
        {"reference", true, true, false, {"Copy1", "KA1selall", "ZentoHan"}},
    };
    // Each case starts a fresh window on the same box file.
    writeBytes(memo() / "A001.txt", "text\r\n");
    for (const auto& c : cases) {
        auto window = startWindow(c.reference);
        ASSERT_TRUE(window) << c.name;
        desktop.clipboard = c.clipboardText ? QStringLiteral("clip") : QString();
        if (c.edited)
            window->editor().InsertText("x");
        window->grid().setFocus();
        // The Edit menu sets its items' enabled states on aboutToShow.
        emit window->commands().menu(QStringLiteral("Edit1"))->aboutToShow();

        QStringList enabled;
        for (const QString& item : items)
            if (window->commands().action(item)->isEnabled())
                enabled << item;
        EXPECT_EQ(enabled, c.enabled) << c.name;
        // Opening the Edit menu moves focus to the editor even though the grid had it. The enabled
        // states therefore describe the editor.
        EXPECT_EQ(window->focusWidget(), &window->editor()) << c.name;
        window.reset();
    }
}

} // namespace
} // namespace zadariv
