/*
 * Tests the colour-mark edit and the settings dialog. putColourMark and removeColourMark rewrite
 * only the first line of an EditorModel, working in CP932 bytes, as one undo step; the
 * parameterised cases show how a mark is found and replaced. The dialog tests start a window
 * through WindowFixture over prepared memo files and click swatches, then check the written file,
 * the grid cell colour and the editor line together. Options are found by object name and are
 * applied by the close button. They reach zadariv.ini when the window closes, and the word list
 * reaches tbstrong.txt. The font and colour choosers read answers queued in the fake desktop
 * services.
 */
#include "app/colour_mark_edit.h"
#include "app/settings_dialog.h"
#include "qt_printers.h"
#include "window_fixture.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "store/box_files.h"
#include "store/cp932_codec.h"
#include "store/ini_file.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

// Files and editor lines are compared as raw bytes, so the text is encoded to CP932 before it is
// stored or compared.
std::string sjis(const QString& text)
{
    return cp932::encode(text).bytes;
}

// ---- The mark edit on the editor alone

struct MarkCase {
    const char* name;
    QString line;
    QString mark; // empty: the default label
    // The expected first line, without its "\r".
    QString result;
};

class ColourMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ColourMarkTest, FirstLineAfterTheEditAndOneUndoStepBack)
{
    const MarkCase& c = GetParam();
    EditorModel editor;
    editor.setText(sjis(c.line) + "\rsecond");

    // An empty mark stands for the default label, which removes the mark instead of putting one.
    const bool changed = c.mark.isEmpty() ? removeColourMark(editor) : putColourMark(editor, sjis(c.mark));

    EXPECT_EQ(cp932::decode(editor.GetLine(0)), c.result + QStringLiteral("\r"));
    EXPECT_EQ(editor.GetLine(1), "second");
    // An edit reports a change exactly when the line differs, so "plain" with the default label
    // returns false.
    EXPECT_EQ(changed, c.result != c.line);
    if (changed) {
        // One Undo restores the line and leaves nothing more to undo, so the edit was a single
        // step.
        editor.Undo();
        EXPECT_EQ(cp932::decode(editor.GetLine(0)), c.line + QStringLiteral("\r"));
        EXPECT_FALSE(editor.canUndo());
    }
}

// A mark is "!" plus the next character, taken whole: "!日本" with "!R" gives "!R本", because both
// CP932 bytes of 日 go together.
INSTANTIATE_TEST_SUITE_P(
    SettingsDialog, ColourMarkTest,
    ::testing::Values(MarkCase{"ReplacesAMark", "!Gtext", "!R", "!Rtext"},
                      MarkCase{"ReplacesAnExclamationThatIsNoMark", "!!wow", "!3", "!3wow"},
                      MarkCase{"ReplacesADoubleByteCharacterWhole", "!日本", "!R", "!R本"},
                      MarkCase{"LoneExclamation", "!", "!a", "!a"},
                      MarkCase{"EmptyFirstLineBecomesTheMark", "", "!Y", "!Y"},
                      MarkCase{"PutsTheMarkBeforeText", "text", "!W", "!Wtext"},
                      MarkCase{"DefaultRemovesTheMark", "!Rtext", "", "text"},
                      MarkCase{"DefaultRemovesADoubleByteCharacterWhole", "!日本", "", "本"},
                      MarkCase{"DefaultLeavesTextWithoutMark", "plain", "", "plain"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no first line there is nothing to mark, and no undo step is recorded.
TEST(ColourMark, EmptyEditorIsLeftAlone)
{
    EditorModel editor;
    EXPECT_FALSE(putColourMark(editor, "!R"));
    EXPECT_EQ(editor.Text(), "");
    EXPECT_FALSE(editor.canUndo());
}

// ---- The dialog in the window

class SettingsDialogTest : public testing::WindowFixture {
protected:
    // A missing control fails the test with its name, and the lookup result is still returned to
    // the caller.
    template <typename T>
    T* control(TForm1& window, const char* name)
    {
        T* found = window.settingsDialog().findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
};

TEST_F(SettingsDialogTest, TabsAlongTheBottomTakeThePageNames)
{
    auto window = startWindow();
    ASSERT_TRUE(window);
    auto* tabs = window->settingsDialog().findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->shape(), QTabBar::RoundedSouth);
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    // The captions are compared literally, including the double space and the half-width katakana.
    EXPECT_EQ(names, (QStringList{"設  定", "色見本", "時間経過ｻﾝﾌﾟﾙ", "箱の詳細"}));
    EXPECT_TRUE(window->settingsDialog().closeButton()->isDefault());
    EXPECT_EQ(window->settingsDialog().closeButton()->text(), QStringLiteral("閉じる"));
}

TEST_F(SettingsDialogTest, SwatchMarksTheBoxAndTheCellTakesItsColour)
{
    // A001 fills grid cell (1,1). The file keeps its CRLF endings, while the editor line ends in
    // "\r".
    writeBytes(memo() / "A001.txt", sjis(QStringLiteral("!Gメモ\r\n二行目\r\n")));
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->openSettingsDialog(TMultPageDlg::ColourPage);

    window->settingsDialog().swatch(QStringLiteral("!R"))->click();

    // One click rewrites the file at once, recolours the cell and updates the editor.
    EXPECT_EQ(readBytes(memo() / "A001.txt"), sjis(QStringLiteral("!Rメモ\r\n二行目\r\n")));
    EXPECT_EQ(window->grid().model().background(1, 1), colours::red);
    EXPECT_EQ(cp932::decode(window->editor().GetLine(0)), QStringLiteral("!Rメモ\r"));
}

TEST_F(SettingsDialogTest, UserSwatchTakesItsColourFromColorIni)
{
    // HaikeiColor3 gives the colour of user swatch "!3", shown in the style sheet as lower-case
    // "#00ff00". control.ini makes B002 current, and B002 fills cell (2,2).
    writeBytes(root() / "color.ini", "[SG]\r\nHaikeiColor3=$00FF00\r\n");
    writeBytes(memo() / "B002.txt", "note\r\n");
    writeBytes(memo() / "control.ini", "[FILE]\r\ncurrent=B002.txt\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);

    QPushButton* swatch = window->settingsDialog().swatch(QStringLiteral("!3"));
    ASSERT_TRUE(swatch);
    EXPECT_TRUE(swatch->styleSheet().contains(QStringLiteral("#00ff00")));
    swatch->click();

    EXPECT_EQ(readBytes(memo() / "B002.txt"), "!3note\r\n");
    EXPECT_EQ(window->grid().model().background(2, 2), 0x00FF00u);
}

TEST_F(SettingsDialogTest, SwatchOnAnEmptyBoxDoesNothing)
{
    auto window = startWindow();
    ASSERT_TRUE(window);

    window->settingsDialog().swatch(QStringLiteral("!R"))->click();

    // No file is created for the empty box, and the cell keeps the grey text colour.
    EXPECT_FALSE(fileExists(memo() / "A001.txt"));
    EXPECT_EQ(window->editor().model().Text(), "");
    EXPECT_EQ(window->grid().model().background(1, 1), colours::greyText);
}

TEST_F(SettingsDialogTest, DefaultLabelOnABoxWithoutMarkStillSavesAndReloads)
{
    writeBytes(memo() / "A001.txt", "plain\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    // The caret goes after "plain", so the "!" lands at the end and is not a mark.
    window->editor().model().setCaret({5, 0});
    window->editor().model().InsertText("!");
    ASSERT_TRUE(window->editor().Edited());

    // A null string selects the default label.
    window->settingsDialog().swatch(QString())->click();

    // The typed "!" is not at the start: no mark is removed, the edit is saved.
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "plain!\r\n");
    EXPECT_FALSE(window->editor().Edited());
    // The save also clears the undo history.
    EXPECT_FALSE(window->editor().model().canUndo());
}

TEST_F(SettingsDialogTest, ProtectedBoxTakesNoMark)
{
    writeBytes(memo() / "A001.txt", "kept\r\n");
    // For a protected box, neither the file nor the editor line changes.
    protectFile(memo() / "A001.txt");
    auto window = startWindow();
    ASSERT_TRUE(window);

    window->settingsDialog().swatch(QStringLiteral("!R"))->click();

    EXPECT_EQ(readBytes(memo() / "A001.txt"), "kept\r\n");
    EXPECT_EQ(window->editor().GetLine(0), "kept\r");
}

TEST_F(SettingsDialogTest, GuideLineZeroEmptiesThePanelAndKeepsTheWrapColumn)
{
    auto window = startWindow();
    ASSERT_TRUE(window);
    // The default wrap column is 38.
    const int wrap = window->editor().model().DefWrapPos();
    ASSERT_EQ(wrap, 38);

    control<QSpinBox>(*window, "SEguideline")->setValue(20);
    window->settingsDialog().closeButton()->click();
    EXPECT_EQ(window->statusPanelText(2), QStringLiteral("ｶﾞｲﾄﾞﾗｲﾝ ON"));
    EXPECT_EQ(window->editor().model().DefWrapPos(), 20);

    control<QSpinBox>(*window, "SEguideline")->setValue(0);
    window->settingsDialog().closeButton()->click();
    EXPECT_EQ(window->statusPanelText(2), QString());
    // A guide line of 0 blanks panel 2, but the wrap column stays at the last non-zero value.
    EXPECT_EQ(window->editor().model().DefWrapPos(), 20);
    EXPECT_TRUE(window->statusBar()->toolTip().isEmpty());

    window->close();
    // Closing the window writes the ini, which stores the 0.
    EXPECT_EQ(IniFile(root() / "zadariv.ini").readInteger("SG", "GuideLine", -1), 0);
}

TEST_F(SettingsDialogTest, CloseBoxKeepsTheOldOptionsButTheControlsKeepTheirState)
{
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->openSettingsDialog();
    QCheckBox* tray = control<QCheckBox>(*window, "CBTTray");
    QCheckBox* allFolders = control<QCheckBox>(*window, "CBallfld");
    ASSERT_TRUE(tray->isChecked()); // the default
    tray->setChecked(false);
    allFolders->setChecked(true);
    control<QPlainTextEdit>(*window, "MMstrong")->setPlainText(QStringLiteral("ABC"));

    // Rejecting leaves the controls as edited but applies nothing: TTray stays 1, AllFld stays 0,
    // and no tbstrong.txt is written.
    window->settingsDialog().reject(); // Escape or the window's close box

    EXPECT_FALSE(tray->isChecked());
    EXPECT_FALSE(fileExists(root() / "tbstrong.txt"));
    window->close();
    const IniFile ini(root() / "zadariv.ini");
    EXPECT_EQ(ini.readInteger("SG", "TTray", -1), 1);
    EXPECT_EQ(ini.readInteger("SG", "AllFld", -1), 0);
}

TEST_F(SettingsDialogTest, OptionsAndWordsSurviveARestart)
{
    {
        auto window = startWindow();
        ASSERT_TRUE(window);
        // whileModal runs while the dialog opened by action KR1 is modal; the close click inside
        // it applies the options.
        desktop.whileModal = [&] {
            control<QCheckBox>(*window, "CBsansyo")->setChecked(true);
            control<QCheckBox>(*window, "CBicon")->setChecked(true);
            control<QCheckBox>(*window, "CBTTray")->setChecked(false);
            control<QSpinBox>(*window, "SEguideline")->setValue(52);
            control<QPlainTextEdit>(*window, "MMstrong")->setPlainText(QStringLiteral("TODO\nFIXME\n"));
            window->settingsDialog().closeButton()->click();
        };
        ASSERT_TRUE(window->commands().action("KR1")->isEnabled());
        window->commands().action("KR1")->trigger();
        // Exactly one modal dialog was shown.
        EXPECT_EQ(desktop.texts("modal").size(), 1);
        // Lines are saved with CRLF endings, and the trailing newline is dropped on reload.
        EXPECT_EQ(readBytes(root() / "tbstrong.txt"), "TODO\r\nFIXME\r\n");
        window->close();
    }
    // Cleared so that the second start runs no scripted dialog.
    desktop.whileModal = nullptr;
    auto window = startWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(control<QCheckBox>(*window, "CBsansyo")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*window, "CBicon")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*window, "CBTTray")->isChecked());
    EXPECT_EQ(control<QSpinBox>(*window, "SEguideline")->value(), 52);
    EXPECT_EQ(control<QPlainTextEdit>(*window, "MMstrong")->toPlainText(), QStringLiteral("TODO\nFIXME"));
    EXPECT_EQ(window->editor().model().DefWrapPos(), 52);
}

TEST_F(SettingsDialogTest, ReferenceModeOpensNoDialog)
{
    // true starts the window in reference mode.
    auto window = startWindow(true);
    ASSERT_TRUE(window);
    window->openSettingsDialog(TMultPageDlg::ColourPage);
    EXPECT_TRUE(desktop.texts("modal").isEmpty());
}

TEST_F(SettingsDialogTest, FontAndBackgroundChoosersApplyAtOnce)
{
    auto window = startWindow();
    ASSERT_TRUE(window);
    FontSettings gridFont;
    gridFont.name = "DejaVu Sans";
    gridFont.size = 20;
    gridFont.colour = 0x008000;
    FontSettings editorFont = gridFont;
    editorFont.size = 14;
    editorFont.colour = 0x800000;
    // Answers are used in order: the grid font, the editor font, then nullopt as a cancel for the
    // second editor click.
    desktop.fontAnswers = {gridFont, editorFont, std::nullopt};
    desktop.colourAnswers = {Colour{0xC0FFC0}};

    control<QPushButton>(*window, "BBhakofont")->click();
    // The row height is the font's pixel height plus 3, and column 0 is three heights wide; for h
    // = 26 that gives 29 and 78. Cell text keeps the window text colour, not the chosen font
    // colour.
    const int h = window->grid().fontPixelHeight();
    EXPECT_EQ(window->grid().font().pointSize(), 20);
    EXPECT_EQ(window->grid().model().defaultRowHeight(), h + 3);
    EXPECT_EQ(window->grid().model().columnWidth(0), 3 * h);
    EXPECT_EQ(window->grid().model().textColour(0, 5), colours::windowText);

    control<QPushButton>(*window, "BByousifont")->click();
    EXPECT_EQ(window->editor().font().pointSize(), 14);
    // The editor font colour is kept in the session.
    EXPECT_EQ(window->session().rememberedFontColour(), 0x800000u);
    control<QPushButton>(*window, "BByousifont")->click(); // cancelled: nothing changes
    EXPECT_EQ(window->editor().font().pointSize(), 14);

    control<QPushButton>(*window, "BBhaikeicolor")->click();
    EXPECT_EQ(window->editor().GetColor(), 0xC0FFC0u);

    window->close();
    const IniFile ini(root() / "zadariv.ini");
    // MSize holds the grid font size and Size holds the editor font size.
    EXPECT_EQ(ini.readInteger("Font", "MSize", 0), 20);
    EXPECT_EQ(ini.readInteger("Font", "Size", 0), 14);
    EXPECT_EQ(ini.readInteger("Font", "Color", 0), 0x800000);
    EXPECT_EQ(ini.readInteger("SG", "HaikeiColor", 0), 0xC0FFC0);
}

} // namespace
} // namespace zadariv
