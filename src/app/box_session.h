#pragma once
// The document box as the user walks through it: which box is current, leaving a box
// (save if edited, delete if emptied) and loading the next one into the editor. The
// main window binds this to its grid and editor widgets; it holds no widget itself.

#include "editor/model/editor_model.h"
#include "grid/box_cell_look.h"
#include "grid/cell_model.h"
#include "store/box_name.h"
#include "store/colour.h"
#include "store/desktop_services.h"
// After the others: moc cannot read <compare> before a Qt header has been read.
#include "app/box_file_guard.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace zadariv {

class BoxSession {
public:
    static constexpr int viewingMilliseconds = 5000;

    BoxSession(EditorModel& editor, CellModel& grid, DesktopServices& desktop);

    // ---- State set by the opening of a document box
    void setFolder(const std::filesystem::path& folder) { folder_ = folder; }
    const std::filesystem::path& folder() const { return folder_; }
    void setReferenceMode(bool on) { referenceMode_ = on; }
    bool referenceMode() const { return referenceMode_; }
    void setRememberedFontColour(Colour colour) { rememberedFontColour_ = colour; }
    Colour rememberedFontColour() const { return rememberedFontColour_; }
    void setUserColours(const UserColours& colours) { userColours_ = colours; }
    const UserColours& userColours() const { return userColours_; }
    void setGridFontHeight(int pixels) { gridFontHeight_ = pixels; }
    void setViewingCountsAsChange(bool on) { viewingCountsAsChange_ = on; }
    void setLoadSound(std::optional<std::filesystem::path> file) { loadSound_ = std::move(file); }
    // Starts (milliseconds > 0) or stops the window's viewing timer.
    void setViewingTimer(std::function<void(int milliseconds)> timer) { viewingTimer_ = std::move(timer); }

    // ---- The current box
    const std::optional<std::filesystem::path>& currentBox() const { return currentBox_; }
    void setCurrentBox(std::optional<std::filesystem::path> file) { currentBox_ = std::move(file); }
    BoxAddress previousBox() const { return previousBox_; }
    void setPreviousBox(BoxAddress address) { previousBox_ = address; }
    // While set, selection does nothing (a jump's first step).
    void setSuppressed(bool on) { suppressed_ = on; }
    bool suppressed() const { return suppressed_; }

    // ---- What the window shows of the session
    bool editorEnabled() const { return editorEnabled_; }
    void setEditorEnabled(bool on) { editorEnabled_ = on; }
    // The current box is protected: it is shown read-only and never written.
    bool boxProtected() const { return boxProtected_; }
    Colour panelColour() const { return panelColour_; }
    void setPanelColour(Colour colour) { panelColour_ = colour; }
    const QString& modifiedStatus() const { return modifiedStatus_; }
    const QString& fileStatus() const { return fileStatus_; }

    // Leaves the current box and loads the box at (column, row). False when saving the
    // box being left failed: the user has been told, the edits are still in the editor
    // and the grid must stay where it is.
    bool selectCell(int column, int row);
    // Throws away the edits of the current box after asking.
    void reload();
    // The box has been looked at long enough to count as used.
    void viewingTimerFired();

    // Fills the modified and file status texts for file.
    void showFileInformation(const std::filesystem::path& file);
    void clearFileInformation()
    {
        modifiedStatus_.clear();
        fileStatus_.clear();
    }
    void refreshCell(BoxAddress address);

    // Saves the editor to the current box if it holds changes and may be saved (the
    // minimise command; at logout or a signal with nobody to ask). False when the save
    // failed; the user has been told.
    bool saveCurrentIfEdited(Asking asking = Asking::User);
    // The last save did not happen because the user chose to stay on the box.
    bool saveCancelled() const { return saveCancelled_; }

    // The current box's file may have been changed by another program: an unedited box
    // is loaded again with the caret on its line, an edited one waits for its save to
    // ask, a deleted one keeps its text to be written again. The status text to show,
    // empty when nothing changed.
    QString noticeDiskChange();

private:
    bool leaveCurrentBox();
    // False when the file of a box the user emptied could not be removed; told.
    bool removeEmptiedBox(const std::filesystem::path& file);
    void loadCurrentBox(int column, int row, bool announce = true);
    bool saveTo(const std::filesystem::path& file, Asking asking = Asking::User);
    void stopViewingTimer();

    EditorModel& editor_;
    CellModel& grid_;
    DesktopServices& desktop_;
    BoxFileGuard guard_;
    bool saveCancelled_ = false;
    // The box's file was deleted by another program: the editor's text is written back
    // when the box is left, edited or not.
    bool writeBack_ = false;

    std::filesystem::path folder_;
    bool referenceMode_ = false;
    Colour rememberedFontColour_ = colours::windowText;
    UserColours userColours_{};
    int gridFontHeight_ = 16;
    bool viewingCountsAsChange_ = false;
    std::optional<std::filesystem::path> loadSound_;
    std::function<void(int)> viewingTimer_;

    std::optional<std::filesystem::path> currentBox_;
    BoxAddress previousBox_{1, 1};
    bool suppressed_ = false;
    // False while the editor shows a failure to read the current box instead of its text.
    bool editorHoldsBox_ = true;

    bool editorEnabled_ = true;
    bool boxProtected_ = false;
    Colour panelColour_ = colours::white;
    QString modifiedStatus_;
    QString fileStatus_;
};

// True when every line of the text is empty (a box that counts as no box).
bool allLinesEmpty(std::string_view text);

} // namespace zadariv
