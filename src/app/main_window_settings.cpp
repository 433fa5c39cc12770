// The main window's end of the settings dialog: what its buttons and swatches do to the
// editor, the grid and the options, and what its close button applies.

#include "app/main_window.h"

#include "app/colour_mark_edit.h"
#include "app/font_settings.h"
#include "app/settings_dialog.h"
#include "editor/view/af_edit.h"
#include "grid/grid_sizing.h"
#include "grid/str_col_grid.h"
#include "store/file_error.h"
#include "store/file_names.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace zadariv {

// Builds the dialog once, with this window as its Qt parent, and wires its buttons to this
// window's handlers. It also registers the two menu commands that open the dialog, then has
// buildSettingsDialog fill the pages from the current settings.
void TForm1::createSettingsDialog()
{
    settingsDialog_ = new TMultPageDlg(this);
    connect(settingsDialog_, &TMultPageDlg::closeClicked, this, &TForm1::closeSettingsDialog);
    connect(settingsDialog_, &TMultPageDlg::swatchClicked, this, &TForm1::colourSwatchClicked);
    connect(settingsDialog_, &TMultPageDlg::gridFontClicked, this, &TForm1::chooseGridFont);
    connect(settingsDialog_, &TMultPageDlg::editorFontClicked, this, &TForm1::chooseEditorFont);
    connect(settingsDialog_, &TMultPageDlg::backgroundClicked, this, &TForm1::chooseEditorBackground);
    // The dialog's help button runs the same "Helpmenu" action as the menu, and only while that
    // action exists and is enabled.
    connect(settingsDialog_, &TMultPageDlg::helpClicked, this, [this] {
        if (QAction* help = commands_.action(QStringLiteral("Helpmenu")); help && help->isEnabled())
            help->trigger();
    });
    // Both commands ignore their int argument. "settings" opens on the page shown last;
    // "boxColour" always opens on the colour page.
    commands_.setHandler(QStringLiteral("settings"), [this](int) { openSettingsDialog(); });
    // A box's colour is its mark line; the dialog's colour page writes the mark.
    commands_.setHandler(QStringLiteral("boxColour"),
                         [this](int) { openSettingsDialog(TMultPageDlg::ColourPage); });
    buildSettingsDialog();
}

void TForm1::buildSettingsDialog()
{
    // Copies five options from the settings into the dialog's form. closeSettingsDialog copies the
    // same five back, so an option added here must be added there as well.
    DialogOptions options;
    options.allFolders = settings_.allFolders;
    options.viewingCountsAsChange = settings_.viewingCountsAsChange;
    options.trayIcon = settings_.trayIcon;
    options.startHidden = settings_.startHidden;
    options.guideLine = settings_.guideLine;
    // The word list is read from the data root. When it can be read, the same words go both to the
    // dialog and to the editor as keywords; when it cannot, both keep what they had.
    const std::filesystem::path wordList = resolveInFolder(start_.folders.dataRoot, wordListFileName);
    if (const auto words = readWordList(wordList)) {
        options.words = *words;
        editor_->setKeywords(*words);
    }
    settingsDialog_->build(options, session_->userColours());
}

void TForm1::openSettingsDialog(std::optional<int> page)
{
    // In reference mode the dialog never opens.
    if (referenceMode())
        return;
    if (page)
        settingsDialog_->setCurrentPage(*page);
    // The help button works once there is a help command to run.
    const QAction* help = commands_.action(QStringLiteral("Helpmenu"));
    // Checked again on every opening, since the help action can change state between openings.
    settingsDialog_->helpButton()->setEnabled(help && help->isEnabled());
    // runModal wraps exec in the desktop's modal hooks, so the notification-area icon is taken
    // away while the dialog is up.
    desktop_.runModal([this] { settingsDialog_->exec(); });
}

void TForm1::closeSettingsDialog()
{
    // Closing from the colour page reselects the current cell, as a swatch click does, so the box
    // is shown again after colour changes.
    if (settingsDialog_->currentPage() == TMultPageDlg::ColourPage)
        reselectCurrentCell();

    // Whatever the dialog holds is taken. The viewing option goes to the session at once, and the
    // guide line to the status bar and the editor.
    const DialogOptions options = settingsDialog_->options();
    settings_.allFolders = options.allFolders;
    settings_.viewingCountsAsChange = options.viewingCountsAsChange;
    settings_.trayIcon = options.trayIcon;
    settings_.startHidden = options.startHidden;
    settings_.guideLine = options.guideLine;
    session_->setViewingCountsAsChange(settings_.viewingCountsAsChange);
    applyGuideLine();

    // A word list that cannot be written is reported, yet the editor still takes the new words, so
    // the keywords in use can differ from the file.
    try {
        writeWordList(start_.folders.dataRoot / wordListFileName, options.words);
    } catch (const FileError& error) {
        desktop_.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
    }
    editor_->setKeywords(options.words);
    editor_->viewport()->update();
    // accept ends the exec that openSettingsDialog started.
    settingsDialog_->accept();
}

void TForm1::applyGuideLine()
{
    // A guide line below 1 means off: the third status panel and the status bar tooltip are
    // cleared, and the editor's wrap position is left as it was. With guideLine 80, the panel
    // shows the notice and the editor's default wrap position becomes 80.
    if (settings_.guideLine < 1) {
        statusPanels_[2]->clear();
        statusBar()->setToolTip(QString());
        return;
    }
    statusPanels_[2]->setText(QStringLiteral("ｶﾞｲﾄﾞﾗｲﾝ ON"));
    statusBar()->setToolTip(QStringLiteral("ｸﾘｯｸでｶﾞｲﾄﾞﾗｲﾝ　ON/OFF"));
    editor_->setDefWrapPos(settings_.guideLine);
}

void TForm1::colourSwatchClicked(const std::string& mark)
{
    // A protected box cannot take a mark: the edit would never reach its file.
    if (!session_->editorEnabled())
        return;
    EditorModel& editor = editor_->model();
    // An empty box, meaning one line that is empty, takes no mark either, so a colour click alone
    // never gives an empty box content.
    if (editor.LineCount() == 1 && editor.GetLine(0).empty())
        return;
    // An empty mark string stands for the no-colour swatch: the mark line is removed rather than
    // written.
    if (mark.empty())
        removeColourMark(editor);
    else
        putColourMark(editor, mark);
    // Reselecting the cell shows the box's new colour in the grid.
    reselectCurrentCell();
}

void TForm1::chooseGridFont()
{
    // The font dialog starts from the grid's current font, combined with the stored grid font
    // settings, and from the model's font colour.
    FontSettings current = settingsFromFont(grid_->font(), settings_.gridFont);
    current.colour = grid_->model().fontColour();
    const std::optional<FontSettings> chosen = desktop_.chooseFont(current);
    // A cancelled dialog changes nothing.
    if (!chosen)
        return;
    grid_->setFont(fontFromSettings(*chosen));
    CellModel& model = grid_->model();
    model.setFontColour(chosen->colour);
    // The new font's pixel height resizes the cells and is handed to the session as well.
    const int h = grid_->fontPixelHeight();
    sizeForFontChange(model, h);
    session_->setGridFontHeight(h);
    // Every caption takes the font's colour; the current and protected boxes get theirs
    // back when they are refreshed or selected again.
    for (int column = 0; column < model.columnCount(); ++column) {
        for (int row = 0; row < model.rowCount(); ++row) {
            // Row 0 and column 0 hold the captions, which keep the window text colour. Of the
            // other cells, only those with text take the chosen colour.
            if (row == 0 || column == 0)
                model.setTextColour(column, row, colours::windowText);
            else if (!model.text(column, row).empty())
                model.setTextColour(column, row, chosen->colour);
        }
    }
}

void TForm1::chooseEditorFont()
{
    FontSettings current = settingsFromFont(editor_->font(), settings_.editorFont);
    // Starts from the colour the session remembers, not from the model; the chosen colour then
    // goes to both, keeping them equal.
    current.colour = session_->rememberedFontColour();
    const std::optional<FontSettings> chosen = desktop_.chooseFont(current);
    if (!chosen)
        return;
    editor_->setFont(fontFromSettings(*chosen));
    editor_->model().setFontColor(chosen->colour);
    session_->setRememberedFontColour(chosen->colour);
    editor_->viewport()->update();
}

void TForm1::chooseEditorBackground()
{
    // A cancelled colour dialog leaves the background as it is.
    if (const std::optional<Colour> chosen = desktop_.chooseColour(editor_->GetColor()))
        editor_->setColor(*chosen);
}

} // namespace zadariv
