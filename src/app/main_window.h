#pragma once
// The main window: the box grid in its panel, the editor below it, the status bar and
// the menus. It binds the widgets to the box session and to the settings files; the
// rules of selecting, loading and saving boxes live in BoxSession.

#include "app/box_folder_watch.h"
#include "app/box_operation_commands.h"
#include "app/box_session.h"
#include "app/command_set.h"
#include "app/document_box_commands.h"
#include "app/history_commands.h"
#include "app/import_commands.h"
#include "app/link_commands.h"
#include "app/program_entry.h"
#include "store/control_ini.h"
#include "store/settings.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QSplitter;

namespace zadariv {

class TAFEdit;
class TMultPageDlg;
class TStrColGrid;
class TTaskTray;
class TrayIcon;
class TextCommands;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(const ProgramStart& start, DesktopServices& desktop, QWidget* parent = nullptr);
    // With the notification-area icon given rather than the desktop's.
    TForm1(const ProgramStart& start, DesktopServices& desktop, std::unique_ptr<TrayIcon> trayIcon,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // Reads the settings, the document box folder and its control.ini, fills the grid
    // and selects the current box. Runs before the window is first painted, and again
    // on every switch of document box.
    void openDocumentBox();
    bool openingPending() const { return openingPending_; }

    // The exit command: asks first.
    void exitCommand();

    // The settings dialog, modal; on the given page (TMultPageDlg::Page) when one is
    // named, else on the page it showed last. Nothing happens in reference mode.
    void openSettingsDialog(std::optional<int> page = std::nullopt);
    TMultPageDlg& settingsDialog() { return *settingsDialog_; }
    DocumentBoxCommands& documentBoxes() { return *documentBoxes_; }
    // What closing saves, for a session or program that is about to end: the current box
    // if edited, zadariv.ini and control.ini (only the placement in reference mode). Asks
    // nothing and leaves the editor as it is, since the session may yet go on.
    void saveAtSessionEnd();

    TStrColGrid& grid() { return *grid_; }
    TAFEdit& editor() { return *editor_; }
    BoxSession& session() { return *session_; }
    CommandSet& commands() { return commands_; }
    bool referenceMode() const { return session_->referenceMode(); }
    QString statusPanelText(int panel) const;
    QColor panelColour() const;

    // The notification-area icon (main_window_tray.cpp). It is active while the option
    // is on and the desktop has a notification area; minimising then hides the window.
    TTaskTray& tray() { return *tray_; }
    bool trayActive() const;
    void showFromTray();
    void hideToTray();

signals:
    // The window closed for good: the program ends, also while no window is visible.
    void closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void buildCommands();
    // False when no placement is stored yet.
    bool restorePlacement();
    void sizeGridForFirstStart();
    void savePlacement();
    // False when the current box could not be saved.
    bool saveAtClose();
    // Follows changes other programs make to the document box (main_window_disk_watch.cpp).
    void watchDiskChanges();
    void showDiskChange(const QString& text);
    void saveSettingsFiles();
    void applySettings();
    void applyControlIni(const ControlIni& control);
    ControlIni collectControlIni() const;
    void fillGrid(const ControlIni& control);
    void selectCurrentBoxAtOpening(bool createIfMissing);
    void onSelectCell(int column, int row, bool& canSelect);
    void onCellPressed(int column, int row, Qt::MouseButton button);
    void renameColumn(int column);
    void gridKey(QKeyEvent* event);
    void editorKey(QKeyEvent* event);
    void showSessionState();
    void showLineCount();
    void showInsertMode();
    void openEditMenu();
    void reselectCurrentCell();
    void saveEmptyBox(const std::filesystem::path& file);

    // main_window_settings.cpp: the settings dialog's end in the window.
    void createSettingsDialog();
    void buildSettingsDialog();
    void closeSettingsDialog();
    void applyGuideLine();
    void colourSwatchClicked(const std::string& mark);
    void chooseGridFont();
    void chooseEditorFont();
    void chooseEditorBackground();

    // main_window_tray.cpp
    void createTray(std::unique_ptr<TrayIcon> icon);
    void registerTray();
    void setTrayShown(bool on);
    void enableTrayMenu();
    void startIconised();

    ProgramStart start_;
    DesktopServices& desktop_;
    CommandSet commands_;

    QSplitter* splitter_ = nullptr;
    QFrame* panel_ = nullptr;
    TStrColGrid* grid_ = nullptr;
    TAFEdit* editor_ = nullptr;
    std::array<QLabel*, 4> statusPanels_{};
    QTimer viewingTimer_;

    std::unique_ptr<BoxSession> session_;
    BoxFolderWatch folderWatch_;
    std::unique_ptr<BoxOperationCommands> operations_;
    Settings settings_;
    std::unique_ptr<HistoryCommands> history_;
    TMultPageDlg* settingsDialog_ = nullptr;
    std::unique_ptr<TTaskTray> tray_;
    bool noAreaTold_ = false;
    bool startIconisedDone_ = false;
    std::unique_ptr<LinkCommands> links_;
    std::unique_ptr<DocumentBoxCommands> documentBoxes_;
    std::unique_ptr<TextCommands> texts_;
    // The document box a copy for viewing was switched to (it writes no zadariv.ini).
    std::optional<std::filesystem::path> viewedFolder_;
    std::unique_ptr<ImportCommands> imports_;
    bool openingPending_ = true;
    bool placementWritten_ = false;
    bool protectedNoticeShown_ = false;
    bool firstStartSizing_ = false;
};

} // namespace zadariv
