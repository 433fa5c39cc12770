/*
 * The main window: a vertical splitter puts the box grid, inside a coloured panel, above the text
 * editor, over a four-label status bar. A BoxSession built over the editor's and grid's models
 * decides what selecting a cell does, and groups of commands (history, links, document boxes, box
 * operations, texts, imports) share one CommandSet with the window. The document box opens late:
 * while openingPending_ is set, each Show or Paint queues openDocumentBox, which reads the
 * settings and the folder's control file, fills the grid and selects the current box. After each
 * selection showSessionState copies the session's state into the editor, the panel colour and the
 * status panels. Closing, minimising and the end of a desktop session save the box, and then the
 * settings, the control file and the window placement.
 */
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/first_placement.h"
#include "app/font_settings.h"
#include "app/menu_shortcut_filter.h"
#include "app/task_tray.h"
#include "app/text_commands.h"
#include "app/tray_icon.h"
#include "editor/view/af_edit.h"
#include "grid/box_cell_refresh.h"
#include "grid/grid_sizing.h"
#include "grid/str_col_grid.h"
#include "grid/system_colours.h"
#include "shell/help_launcher.h"
#include "store/box_files.h"
#include "store/box_listing.h"
#include "store/clipboard_text.h"
#include "store/cp932_codec.h"
#include "store/data_root.h"
#include "store/file_error.h"
#include "store/file_names.h"
#include "store/ini_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zadariv {

namespace {

// Height in pixels given to the grid panel before any placement is restored; buildWidgets gives
// the editor the rest of the 477 pixels that resize sets.
constexpr int defaultPanelHeight = 193;
// Pixels of panel shown below the grid: the layout's bottom margin is panelRim - 1, and
// first-start sizing counts panelRim + 1 in the grid's chrome.
constexpr int panelRim = 5;
// Replaces both font colours from the settings when the window is a copy for viewing; see
// applySettings.
constexpr Colour referenceTextColour = colours::darkRed;

// Title until openDocumentBox sets either the viewing title or this title followed by the folder.
const QString programTitle = QStringLiteral("綴箱");

// The items a second copy started for viewing cannot use.
const QStringList referenceDisabledItems{"KF1input", "K1",      "K1ToveKidou", "CeCut",       "Cecopy",
                                         "CePaste",  "Cedel",   "Ceins",       "CeProtect",   "Cenoprotect",
                                         "Ceclipin"};

// Font names in FontSettings are kept as these encoded bytes, so the default font names pass
// through here before they are stored.
std::string boxText(const QString& text)
{
    return cp932::encode(text).bytes;
}

// Uses normalGeometry when it is valid, so a maximised window still records its restored
// rectangle. Right and bottom are left plus width and top plus height; for example, left 100 and
// width 610 give normalRight 710.
WindowPlacement placementOf(const QWidget& window, int panelHeight)
{
    WindowPlacement placement;
    const QRect normal = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    // A window hidden to the notification area from minimised counts as restored.
    const bool minimised = window.isMinimized() && window.isVisible();
    // Maximised wins; a visible minimised window gives 2, and anything else gives 1.
    placement.showCmd = window.isMaximized() ? WindowPlacement::showMaximised : minimised ? 2 : 1;
    placement.gridPanelHeight = panelHeight;
    placement.normalLeft = normal.left();
    placement.normalTop = normal.top();
    placement.normalRight = normal.left() + normal.width();
    placement.normalBottom = normal.top() + normal.height();
    return placement;
}

} // namespace

// Uses the desktop's own tray icon; the other constructor takes any TrayIcon.
TForm1::TForm1(const ProgramStart& start, DesktopServices& desktop, QWidget* parent)
    : TForm1(start, desktop, makeDesktopTrayIcon(), parent)
{
}

TForm1::TForm1(const ProgramStart& start, DesktopServices& desktop, std::unique_ptr<TrayIcon> trayIcon,
               QWidget* parent)
    : QMainWindow(parent), start_(start), desktop_(desktop)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(programTitle);
    resize(610, 477);
    setMinimumWidth(30);
    buildWidgets();
    // The session needs both models, so it comes after buildWidgets. It starts on the start folder
    // until openDocumentBox switches it to the folder in the settings.
    session_ = std::make_unique<BoxSession>(editor_->model(), grid_->model(), desktop_);
    session_->setFolder(start_.folders.memoFolder);
    session_->setLoadSound(start_.loadSound);
    // The session drives its viewing timer through this callback: a positive time starts or
    // restarts the timer, and zero or less stops it.
    session_->setViewingTimer([this](int milliseconds) {
        if (milliseconds > 0)
            viewingTimer_.start(milliseconds);
        else
            viewingTimer_.stop();
    });
    connect(&viewingTimer_, &QTimer::timeout, this, [this] {
        session_->viewingTimerFired();
        showSessionState();
    });
    buildCommands();
    watchDiskChanges();
    // history_ must exist before the opening, because applyControlIni fills it and
    // collectControlIni reads it back.
    history_ = std::make_unique<HistoryCommands>(commands_, *grid_, *session_, editor_->model(), desktop_);
    createSettingsDialog();
    createTray(std::move(trayIcon));
    links_ = std::make_unique<LinkCommands>(commands_, *editor_, *grid_, *session_, desktop_, start_.folders.dataRoot);
    // The document-box commands get callbacks instead of state, so each call sees the folder and
    // mode of that moment. The save check is true at once in a copy for viewing; otherwise it runs
    // saveAtClose, which saves the box and settings.
    documentBoxes_ = std::make_unique<DocumentBoxCommands>(
        commands_, DocumentBoxCommands::Window{*this, desktop_, start_.folders, [this] { return session_->folder(); },
                                               [this] { return settings_.allFolders; },
                                               [this] { return referenceMode(); },
                                               [this] { return referenceMode() || saveAtClose(); },
                                               [this](const std::filesystem::path& folder) {
                                                   // A copy for viewing writes no settings: it
                                                   // keeps the folder it was sent to itself.
                                                   if (referenceMode())
                                                       viewedFolder_ = folder;
                                                   // Jumping back starts afresh, as at start.
                                                   session_->setPreviousBox({1, 1});
                                                   // Opens synchronously, reading settings and the
                                                   // control file again for the new folder.
                                                   openDocumentBox();
                                               }});
    // Without a saved placement the window takes a first geometry on the primary screen, and the
    // first opening sizes the grid to ten rows.
    if (!restorePlacement()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(firstWindowGeometry(screen->availableGeometry()));
        firstStartSizing_ = true;
    }
    // Keys go to the grid first, where the eventFilter and the box operations handle them.
    grid_->setFocus();
}

TForm1::~TForm1()
{
    // In main, desktop is declared before the window and so outlives it; the modal hooks are
    // cleared here before the window is destroyed.
    desktop_.setModalHooks(nullptr, nullptr);
}

void TForm1::buildWidgets()
{
    splitter_ = new QSplitter(Qt::Vertical, this);
    // Neither pane can be dragged to nothing; the panel's minimum of 10 px holds.
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(4);

    panel_ = new QFrame(splitter_);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setAutoFillBackground(true);
    panel_->setMinimumHeight(10);
    auto* panelLayout = new QVBoxLayout(panel_);
    // The panel's rim below the grid shows the current box's colour.
    panelLayout->setContentsMargins(1, 1, 1, panelRim - 1);
    // The extra column 0 carries the row headers, and its header cell (0,0) holds the jump-back
    // sign.
    grid_ = new TStrColGrid(boxColumns + 1, maxGridRows, panel_);
    grid_->setObjectName(QStringLiteral("MTRX"));
    setUpBoxGrid(grid_->model());
    panelLayout->addWidget(grid_);
    QPalette panelPalette = panel_->palette();
    // Dark green only until showSessionState paints the current box's colour.
    panelPalette.setColor(QPalette::Window, Qt::darkGreen);
    panel_->setPalette(panelPalette);

    editor_ = new TAFEdit(&desktop_, splitter_);
    editor_->setObjectName(QStringLiteral("memo1"));
    editor_->applyMainWindowSettings();

    splitter_->addWidget(panel_);
    splitter_->addWidget(editor_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({defaultPanelHeight, 477 - defaultPanelHeight});
    setCentralWidget(splitter_);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("SB"));
    bar->setSizeGripEnabled(true);
    // Panels 0 to 3 show the modified status, the file status, the line count and the insert mode;
    // the first two are capped at three times their minimum, and only panel 1 stretches.
    const std::array<int, 4> widths{180, 320, 40, 30};
    for (std::size_t panel = 0; panel < statusPanels_.size(); ++panel) {
        auto* label = new QLabel(bar);
        label->setMinimumWidth(widths[panel]);
        if (panel < 2)
            label->setMaximumWidth(widths[panel] * 3);
        statusPanels_[panel] = label;
        bar->addWidget(label, panel == 1 ? 1 : 0);
    }
    // A click on the status bar turns the guide line back on; see eventFilter.
    bar->installEventFilter(this);

    // Direct, because canSelect is a reference that the grid reads once the signal returns, so the
    // slot must run inside the emit.
    connect(grid_, &TStrColGrid::selectCell, this, &TForm1::onSelectCell, Qt::DirectConnection);
    connect(grid_, &TStrColGrid::cellPressed, this, &TForm1::onCellPressed);
    connect(editor_, &TAFEdit::statusText, this, [this](const QString& text) { statusBar()->showMessage(text, 5000); });
    // Said once per visit, not at every refused key.
    connect(editor_, &TAFEdit::editRefused, this, [this] {
        if (session_->boxProtected() && !protectedNoticeShown_) {
            statusBar()->showMessage(QStringLiteral("この箱は保護されているため変更できません"), 5000);
            protectedNoticeShown_ = true;
        }
    });
    // Every change of the text reports here (typing, paste, undo, redo, a load); the
    // count is read once the change is complete.
    editor_->OnUndoChange = [this](bool, bool) {
        QMetaObject::invokeMethod(this, [this] { showLineCount(); }, Qt::QueuedConnection);
    };
    // Keys for both widgets pass through eventFilter before the widgets see them.
    grid_->installEventFilter(this);
    editor_->installEventFilter(this);
}

void TForm1::buildCommands()
{
    setMenuBar(commands_.buildMenuBar(this));
    QMenu* gridMenu = commands_.buildPopup(QStringLiteral("PMMTRX"), gridPopupTable(), this);
    QMenu* editorMenu = commands_.buildPopup(QStringLiteral("PMmemo1"), editorPopupTable(), this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, gridMenu](const QPoint& at) { gridMenu->popup(grid_->mapToGlobal(at)); });
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this,
            [this, editorMenu](const QPoint& at) { editorMenu->popup(editor_->mapToGlobal(at)); });

    // The handlers ignore their int argument.
    commands_.setHandler(QStringLiteral("exit"), [this](int) { exitCommand(); });
    commands_.setHandler(QStringLiteral("reload"), [this](int) {
        session_->reload();
        showSessionState();
    });
    commands_.setHandler(QStringLiteral("undo"), [this](int) { editor_->Undo(); });
    commands_.setHandler(QStringLiteral("redo"), [this](int) { editor_->Redo(); });
    commands_.setHandler(QStringLiteral("cut"), [this](int) { editor_->CutToClipboard(); });
    commands_.setHandler(QStringLiteral("copy"), [this](int) { editor_->CopyToClipboard(false); });
    commands_.setHandler(QStringLiteral("delete"), [this](int) { editor_->DeleteSelection(); });
    commands_.setHandler(QStringLiteral("selectAll"), [this](int) { editor_->SelectAll(); });
    commands_.setOpeningHandler(QStringLiteral("Edit1"), [this] { openEditMenu(); });
    commands_.setHandler(QStringLiteral("help"), [this](int) { HelpLauncher(desktop_, programFile()).openContents(); });
    commands_.setHandler(QStringLiteral("supportPage"),
                         [this](int) { HelpLauncher(desktop_, programFile()).openSupportPage(); });
    // The About box runs inside desktop_.runModal instead of calling exec on its own.
    commands_.setHandler(QStringLiteral("about"),
                         [this](int) { desktop_.runModal([this] { TAboutBox(this).exec(); }); });
    // Box operations call back to refresh the status after they change the box, and to rename a
    // column on request.
    operations_ = std::make_unique<BoxOperationCommands>(BoxOperationCommands::Window{
        *grid_, *editor_, *session_, desktop_, start_.folders.workFolder,
        [this] {
            showSessionState();
            showLineCount();
        },
        [this](int column) { renameColumn(column); }});
    operations_->bind(commands_);
    // The context is built anew on each request, so text commands see the session's current folder
    // and user colours.
    texts_ = std::make_unique<TextCommands>(
        commands_, TextCommands::Window{*editor_, desktop_,
                                        [this] {
                                            return OperationContext{session_->folder(),
                                                                    TransferArea(start_.folders.workFolder),
                                                                    grid_->model(), desktop_, *operations_,
                                                                    session_->userColours()};
                                        },
                                        [this](const QString& text) { statusBar()->showMessage(text, 8000); }});
    imports_ = std::make_unique<ImportCommands>(
        ImportCommands::Window{*this, *grid_, *editor_, *operations_, texts_->formats(), [this] { showSessionState(); }});
    imports_->bind(commands_);

    // Installed on the whole application, so menu shortcuts reach commands_ wherever the focus is.
    qApp->installEventFilter(new MenuShortcutFilter(this, commands_));
}

// Runs as the Edit menu opens. It first enables every item, then disables Paste and Clipin with an
// empty clipboard and the changing items in a copy for viewing; last, an edited text turns reload
// back on.
void TForm1::openEditMenu()
{
    editor_->setFocus();
    for (const char* item : {"Undo1", "Cut1", "Copy1", "Paste1", "Delete1", "KA1selall", "Clipin", "ZentoHan"})
        commands_.setItemEnabled(QString::fromLatin1(item), true);
    commands_.setItemEnabled(QStringLiteral("reload1"), false);
    if (desktop_.clipboardText().isEmpty()) {
        commands_.setItemEnabled(QStringLiteral("Paste1"), false);
        commands_.setItemEnabled(QStringLiteral("Clipin"), false);
    }
    if (referenceMode()) {
        for (const char* item : {"Undo1", "reload1", "Cut1", "Paste1", "Delete1", "Clipin"})
            commands_.setItemEnabled(QString::fromLatin1(item), false);
    }
    if (editor_->Edited())
        commands_.setItemEnabled(QStringLiteral("reload1"), true);
}

// Reads from start_.homeDataRoot. It returns false, leaving the first-start geometry to the
// constructor, when there is no file or no TForm1 section.
bool TForm1::restorePlacement()
{
    const std::filesystem::path programIni = resolveInFolder(start_.homeDataRoot, settingsFileName);
    if (!fileExists(programIni))
        return false;
    const IniFile ini(programIni);
    if (!ini.hasSection("TForm1"))
        return false;
    const WindowPlacement placement = readPlacement(ini, placementOf(*this, panel_->height()));
    // Each pane gets at least 10 px; for example, a stored 193 in a 477 px window gives 193 and
    // 284.
    splitter_->setSizes({std::max(10, placement.gridPanelHeight), std::max(10, height() - placement.gridPanelHeight)});
    // The stored rectangle is applied only when the window is not maximised and the rectangle has
    // a positive width and height.
    if (!placement.maximised() && placement.normalRight > placement.normalLeft
        && placement.normalBottom > placement.normalTop)
        setGeometry(placement.normalLeft, placement.normalTop, placement.normalRight - placement.normalLeft,
                    placement.normalBottom - placement.normalTop);
    if (placement.maximised())
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void TForm1::sizeGridForFirstStart()
{
    // The rows are only known once the grid's font is set, at the first opening.
    firstStartSizing_ = false;
    // The panel is made tall enough for ten rows plus the chrome: both frame edges, the horizontal
    // scroll bar and the rim.
    constexpr int firstStartRows = 10;
    const int chrome = 2 * grid_->frameWidth() + grid_->horizontalScrollBar()->sizeHint().height() + panelRim + 1;
    const int panelHeight = gridHeightForRows(grid_->model(), firstStartRows, chrome);
    // The layout is activated first, so the splitter's height is already final when it is divided.
    if (QLayout* windowLayout = layout())
        windowLayout->activate();
    // The editor takes what is left after the handle, never less than 10 px.
    const int total = splitter_->height() - splitter_->handleWidth();
    splitter_->setSizes({panelHeight, std::max(10, total - panelHeight)});
}

void TForm1::savePlacement()
{
    // A copy for viewing sits at the top-left corner: its placement would move the
    // window of the next ordinary start there.
    if (placementWritten_ || referenceMode())
        return;
    // Written once per close; saveAtSessionEnd clears the flag so a later close writes again.
    placementWritten_ = true;
    try {
        IniFile ini(start_.folders.dataRoot / settingsFileName);
        writePlacement(ini, placementOf(*this, panel_->height()));
    } catch (const FileError& error) {
        // A read-only zadariv.ini: the user learns why the window will open elsewhere
        // next time, and the program still ends.
        desktop_.showMessage(QString::fromStdString(error.what()), MessageKind::Warning);
    }
}

bool TForm1::event(QEvent* event)
{
    // Show or Paint can arrive several times before the queued call runs, so the lambda checks the
    // flag again and the box opens only once. The call is queued so the window appears first.
    if (openingPending_ && (event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
        QMetaObject::invokeMethod(
            this, [this] {
                if (openingPending_)
                    openDocumentBox();
            },
            Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

void TForm1::openDocumentBox()
{
    BusyCursor busy(desktop_);
    // Cleared at once, so any calls still queued from event() do nothing.
    openingPending_ = false;
    const std::filesystem::path& dataRoot = start_.folders.dataRoot;
    QString title;
    // Both are reset so that a reopening for another folder starts in plain mode.
    session_->setReferenceMode(false);
    session_->setSuppressed(false);

    // A copy started for viewing disables its changing items and the whole settings menu, and gets
    // its own title.
    if (start_.commandLine.referenceMode) {
        session_->setReferenceMode(true);
        title = QStringLiteral("綴箱:参照用");
        for (const QString& item : referenceDisabledItems)
            commands_.setItemEnabled(item, false);
        if (QMenu* settingsMenu = commands_.menu(QStringLiteral("KS1")))
            settingsMenu->menuAction()->setEnabled(false);
    }
    const std::filesystem::path iniPath = resolveInFolder(dataRoot, settingsFileName);
    // A protected settings file also puts the session in viewing mode, but without the title or
    // the disabled items.
    if (fileExists(iniPath) && isProtected(iniPath))
        session_->setReferenceMode(true);

    const IniFile ini(iniPath);
    settings_ = readSettings(ini, dataRoot);
    // A viewing copy that was sent to another folder keeps that folder instead of the one in the
    // settings.
    if (session_->referenceMode() && viewedFolder_)
        settings_.memoPath = *viewedFolder_;
    applySettings();

    session_->setFolder(settings_.memoPath);
    // Saves killed before their end (a crash, a power cut) leave hidden temporary files.
    if (!session_->referenceMode()) {
        removeStaleTemporaryFiles(session_->folder());
        removeStaleTemporaryFiles(dataRoot);
    }
    // A document box opened before leaves nothing behind.
    grid_->model().clearRecords();
    grid_->model().setRowCount(1);
    grid_->model().setRowCount(maxGridRows);
    // The grid's font is set by applySettings above, so this height is the one the rows are sized
    // and the session works with.
    const int h = grid_->fontPixelHeight();
    sizeForOpening(grid_->model(), h, grid_->viewport()->width());
    session_->setGridFontHeight(h);

    // User colours are read before fillGrid, which colours the cells with them.
    session_->setUserColours(readUserColours(IniFile(dataRoot / userColourFileName)));
    if (title.isEmpty())
        title = QStringLiteral("綴箱 - ") + pathText(session_->folder());
    setWindowTitle(title);
    // Cell (0,0) holds the jump-back sign; a left click on it calls history_->jumpBack.
    grid_->model().setText(0, 0, initialJumpBackSign());

    const ControlIni control = readControlIni(session_->folder());
    applyControlIni(control);
    // A folder with no current box recorded starts on A001.txt.
    const std::string currentName = control.currentBox.empty() ? std::string("A001.txt") : control.currentBox;
    const std::filesystem::path currentBox = resolveInFolder(session_->folder(), currentName);
    session_->setCurrentBox(currentBox);
    bool currentBoxWritable = true;
    // A missing current box is created empty. If that fails while the folder exists, the box is
    // marked unwritable, so selectCurrentBoxAtOpening does not try a second time.
    if (!fileExists(currentBox)) {
        try {
            saveEmptyBox(currentBox);
        } catch (const std::exception& error) {
            desktop_.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
            // Without its folder there is nothing to open; a folder, FIFO or link loop
            // in the current box's place spoils that one box only.
            if (!std::filesystem::is_directory(session_->folder()))
                return;
            currentBoxWritable = false;
        }
    }

    editor_->Clear();
    statusPanels_[0]->clear();
    statusPanels_[1]->clear();
    // A viewing copy gets the window background and moves to the top-left corner. Otherwise the
    // editor takes the colour that applySettings remembered.
    if (referenceMode()) {
        editor_->setColor(colours::windowBackground);
        move(0, 0);
    } else {
        editor_->model().setFontColor(session_->rememberedFontColour());
    }

    fillGrid(control);
    selectCurrentBoxAtOpening(currentBoxWritable);
    labelRowHeaders(grid_->model());
    if (!referenceMode())
        operations_->recoverParkedBox();
    showLineCount();
    // Sizing waits until here, after the grid is filled with the new font.
    if (firstStartSizing_)
        sizeGridForFirstStart();
    buildSettingsDialog();
    registerTray();
    startIconised();
}

void TForm1::applySettings()
{
    // An empty font name in the settings falls back to the default font names; the colours still
    // come from the settings.
    FontSettings editorFont = settings_.editorFont;
    if (editorFont.name.empty())
        editorFont.name = boxText(QStringLiteral("ＭＳ 明朝"));
    FontSettings gridFont = settings_.gridFont;
    if (gridFont.name.empty())
        gridFont.name = boxText(QStringLiteral("ＭＳ ゴシック"));
    editor_->setFont(fontFromSettings(editorFont));
    editor_->setColor(settings_.editorBackground);
    grid_->setFont(fontFromSettings(gridFont));

    Colour editorColour = settings_.editorFont.colour;
    Colour gridColour = settings_.gridFont.colour;
    // In a copy for viewing both colours become referenceTextColour, and the session remembers
    // that colour.
    if (referenceMode()) {
        editorColour = referenceTextColour;
        gridColour = referenceTextColour;
    }
    editor_->model().setFontColor(editorColour);
    grid_->model().setFontColour(gridColour);
    session_->setRememberedFontColour(editorColour);
    session_->setViewingCountsAsChange(settings_.viewingCountsAsChange);

    const std::filesystem::path wordList = resolveInFolder(start_.folders.dataRoot, wordListFileName);
    editor_->setKeywords(editorKeywords(settings_, readWordList(wordList)));

    // A guide line set in the settings gives the status bar a tooltip and shows the insert mode; a
    // click on the bar applies it again through eventFilter.
    if (settings_.guideLine > 0) {
        statusBar()->setToolTip(QStringLiteral("ｸﾘｯｸでｶﾞｲﾄﾞﾗｲﾝ　ON/OFF"));
        showInsertMode();
        editor_->setDefWrapPos(settings_.guideLine);
    } else {
        statusBar()->setToolTip(QString());
    }
}

void TForm1::applyControlIni(const ControlIni& control)
{
    CellModel& model = grid_->model();
    // Columns run from 1, and the stored arrays from 0. A width of zero or less keeps the grid's
    // current width.
    for (int column = 1; column <= BoxAddress::columnCount; ++column) {
        setColumnHeader(model, column, control.columnNames[column - 1]);
        if (control.columnWidths[column - 1] > 0)
            model.setColumnWidth(column, control.columnWidths[column - 1]);
    }
    history_->setEntries(control.history);
}

void TForm1::fillGrid(const ControlIni& control)
{
    CellModel& model = grid_->model();
    int highestRow = 0;
    try {
        // If the scan fails, the error is shown and highestRow stays 0, so the grid keeps only the
        // row count for an empty folder.
        const BoxListing listing = BoxListing::scan(session_->folder(), ListingHeads::Read);
        zadariv::fillGrid(model, listing, session_->userColours());
        folderWatch_.watchFolder(session_->folder(), listing);
        highestRow = std::min(listing.highestRow(), BoxAddress::rowCount);
    } catch (const FileError& error) {
        desktop_.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
    }
    // Stored heights apply only to rows 1 through highestRow, and only when positive.
    for (const auto& [row, height] : control.rowHeights)
        if (row >= 1 && row <= highestRow && height > 0)
            model.setRowHeight(row, height);
    model.setRowCount(rowCountForHighestRow(highestRow));
}

void TForm1::selectCurrentBoxAtOpening(bool createIfMissing)
{
    // openDocumentBox set the current box before calling, so it is present here.
    const std::filesystem::path currentBox = *session_->currentBox();
    if (createIfMissing && !fileExists(currentBox)) {
        try {
            saveEmptyBox(currentBox);
        } catch (const std::exception& error) {
            desktop_.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
        }
    }
    session_->showFileInformation(currentBox);
    BoxAddress address = addressOfFileName(currentBox);
    // A file name that is not a box address, or one outside the grid, selects column 1, row 1.
    if (!address.isBox() || !grid_->model().contains(address.column, address.row))
        address = {1, 1};
    grid_->setRow(address.row);
    grid_->setCol(address.column);
    session_->selectCell(address.column, address.row);
    showSessionState();
}

void TForm1::saveEmptyBox(const std::filesystem::path& file)
{
    // The editor is used as the writer, so its text is cleared; the caller shows the box
    // afterwards.
    editor_->Clear();
    editor_->model().SaveToFile(file, kBoxSaveMode);
}

void TForm1::onSelectCell(int column, int row, bool& canSelect)
{
    // The session decides whether the grid may move; a false leaves the cursor where it was.
    canSelect = session_->selectCell(column, row);
    showSessionState();
}

void TForm1::reselectCurrentCell()
{
    session_->selectCell(grid_->col(), grid_->row());
    showSessionState();
}

void TForm1::showSessionState()
{
    // A protected box can be read, selected and copied; only changes are refused.
    editor_->setEnabled(session_->editorEnabled() || session_->boxProtected());
    // A protected box is read-only; editRefused then reports it once per visit.
    editor_->setReadOnly(session_->boxProtected());
    // Reset on each state change, so the next visit to a protected box shows the notice again.
    protectedNoticeShown_ = false;
    QPalette palette = panel_->palette();
    palette.setColor(QPalette::Window, resolveColour(session_->panelColour(), grid_->palette()));
    panel_->setPalette(palette);
    statusPanels_[0]->setText(session_->modifiedStatus());
    statusPanels_[1]->setText(session_->fileStatus());
    showLineCount();
    editor_->viewport()->update();
    // A missing current box passes an empty path to the watcher.
    folderWatch_.watchCurrentBox(session_->currentBox().value_or(std::filesystem::path()));
}

void TForm1::showLineCount()
{
    statusPanels_[2]->setText(QString::number(editor_->LineCount()));
}

void TForm1::showInsertMode()
{
    statusPanels_[3]->setText(editor_->insertMode() ? QStringLiteral("挿入") : QStringLiteral("上書き"));
}

QString TForm1::statusPanelText(int panel) const
{
    // at() throws for a panel outside 0 to 3.
    return statusPanels_.at(static_cast<std::size_t>(panel))->text();
}

QColor TForm1::panelColour() const
{
    return panel_->palette().color(QPalette::Window);
}

// Only left clicks act. The corner cell jumps back, and a header cell of a box column renames that
// column.
void TForm1::onCellPressed(int column, int row, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    if (row == 0 && column == 0)
        history_->jumpBack();
    if (row == 0 && column >= 1 && column <= BoxAddress::columnCount)
        renameColumn(column);
}

void TForm1::renameColumn(int column)
{
    CellModel& model = grid_->model();
    // The header's current text, decoded, is offered as the default. Cancel returns no value and
    // changes nothing.
    const std::optional<QString> name =
        desktop_.inputText(QStringLiteral("列名変更"), QStringLiteral("今選択している列の名前を入力してください"),
                           cp932::decode(model.text(column, 0)));
    if (!name)
        return;
    // An empty name restores the column's letter with weight 1; a given name is stored with weight
    // 2.
    if (name->isEmpty()) {
        model.setText(column, 0, std::string(1, columnLetter(column)));
        model.setWeight(column, 0, 1);
        return;
    }
    const cp932::Encoded encoded = cp932::encode(*name);
    model.setText(column, 0, encoded.bytes);
    model.setWeight(column, 0, 2);
    // Characters that CP932 cannot hold are stored as ? and listed in the status bar.
    if (!encoded.lossless())
        statusBar()->showMessage(QStringLiteral("「%1」は保存できないため ? にしました").arg(encoded.unmappableText()), 8000);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // In a copy for viewing, grid keys skip both Enter handling and the box operations.
        if (referenceMode())
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift alone opens the box in the user's editor, where the box menu would.
            if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier)
                commands_.runAsShortcut(QStringLiteral("Ceedit"));
            else
                editor_->setFocus();
            return true;
        }
        if (operations_->gridKey(*key))
            return true;
    } else if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            // Shift+Enter in the editor is consumed here, so no line break is inserted.
            links_->externalEditor();
            return true;
        }
        // Escape returns to the grid and runs the session's selection for the current cell again;
        // the key is not consumed.
        if (key->key() == Qt::Key_Escape) {
            grid_->setFocus();
            reselectCurrentCell();
        }
        // The panels show the state after the editor has handled the key.
        QMetaObject::invokeMethod(
            this, [this] {
                showLineCount();
                showInsertMode();
            },
            Qt::QueuedConnection);
    } else if (watched == editor_ && event->type() == QEvent::FocusIn) {
        // While the editor has the focus, the panel shows the editor's background colour instead
        // of the box's.
        QPalette palette = panel_->palette();
        palette.setColor(QPalette::Window, resolveColour(editor_->GetColor(), editor_->palette()));
        panel_->setPalette(palette);
    } else if (watched == statusBar() && event->type() == QEvent::MouseButtonPress) {
        if (settings_.guideLine > 0)
            editor_->setDefWrapPos(settings_.guideLine);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::exitCommand()
{
    if (desktop_.askOkCancel(QStringLiteral("綴箱を終了しても良いですか？")))
        close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closed before the document box opened (started hidden and quit at once): nothing
    // was shown or typed, and the settings held here would overwrite the user's.
    if (openingPending_) {
        event->accept();
        emit closed();
        return;
    }
    // A viewing copy closes without saving. Otherwise, if saveAtClose fails, a cancelled save
    // keeps the window open without asking, and any other failure asks first.
    if (!referenceMode() && !saveAtClose()
        && (session_->saveCancelled()
            || !desktop_.askOkCancel(QStringLiteral("箱を保存できませんでした。保存せずに終了しますか？")))) {
        // The edits are still in the editor: the user may make room and close again.
        event->ignore();
        return;
    }
    savePlacement();
    event->accept();
    emit closed();
}

bool TForm1::saveAtClose()
{
    // Only a box that could not be saved holds the window open, after asking, because
    // its text would otherwise be lost.
    try {
        // Selecting the current cell again runs the session's save; false means the box was not
        // saved. An exception counts as saved, so the settings are still written.
        if (!session_->selectCell(grid_->col(), grid_->row()))
            return false;
    } catch (const std::exception&) {
    }
    saveSettingsFiles();
    return true;
}

void TForm1::saveAtSessionEnd()
{
    // Before the document box is open nothing was shown or typed, and the settings held
    // here are not yet the user's: writing them would overwrite zadariv.ini.
    if (openingPending_)
        return;
    if (!referenceMode()) {
        // Nobody is there to answer: a box changed on disk keeps its file, and the edits
        // go to an empty box.
        session_->saveCurrentIfEdited(Asking::Nobody);
        if (session_->currentBox())
            session_->refreshCell(addressOfFileName(*session_->currentBox()));
        saveSettingsFiles();
    }
    savePlacement();
    // The session may go on after all; a later close writes the placement again.
    placementWritten_ = false;
}

// Fonts, colours and the folder are taken from the live widgets and session before they are
// written.
void TForm1::saveSettingsFiles()
{
    // One guard for the settings: a step that fails skips the rest and the program
    // still ends.
    try {
        IniFile ini(start_.folders.dataRoot / settingsFileName);
        settings_.editorFont = settingsFromFont(editor_->font(), settings_.editorFont);
        settings_.editorFont.colour = session_->rememberedFontColour();
        settings_.gridFont = settingsFromFont(grid_->font(), settings_.gridFont);
        settings_.gridFont.colour = grid_->model().fontColour();
        settings_.editorBackground = editor_->GetColor();
        settings_.memoPath = session_->folder();
        writeSettings(ini, settings_);
        writeControlIni(session_->folder(), collectControlIni());
    } catch (const std::exception&) {
    }
}

ControlIni TForm1::collectControlIni() const
{
    const CellModel& model = grid_->model();
    ControlIni control;
    for (int column = 1; column <= BoxAddress::columnCount; ++column) {
        // Names and widths go back to 0-based arrays, the reverse of applyControlIni.
        control.columnNames[column - 1] = storedColumnName(column, model.text(column, 0));
        control.columnWidths[column - 1] = model.columnWidth(column);
    }
    std::vector<std::int32_t> heights;
    for (int row = 1; row < model.rowCount(); ++row)
        heights.push_back(model.rowHeight(row));
    // Heights of rows 1 onwards are stored, with the header row's height passed alongside.
    control.rowHeights = rowHeightsToStore(model.rowHeight(0), heights);
    if (session_->currentBox())
        control.currentBox = session_->currentBox()->filename().string();
    control.history = history_->entries();
    return control;
}

void TForm1::changeEvent(QEvent* event)
{
    // Minimising saves an edited box while the editor is enabled, and refreshes its cell.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && editor_->isEnabled()) {
        session_->saveCurrentIfEdited();
        if (session_->currentBox())
            session_->refreshCell(addressOfFileName(*session_->currentBox()));
    }
    if (event->type() == QEvent::WindowStateChange && isMinimized() && trayActive())
        QTimer::singleShot(0, this, [this] { hideToTray(); });
    QMainWindow::changeEvent(event);
}

} // namespace zadariv
