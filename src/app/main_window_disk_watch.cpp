// The main window follows changes other programs make to the document box: the grid
// shows the folder as it is, the editor the current box as it is on disk.
#include "app/main_window.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"

#include <QStatusBar>

namespace zadariv {

namespace {
constexpr int diskMessageMilliseconds = 10000;
}

void TForm1::watchDiskChanges()
{
    folderWatch_.onCellsChanged = [this](const std::vector<BoxAddress>& cells) {
        for (const BoxAddress& cell : cells)
            session_->refreshCell(cell);
        grid_->viewport()->update();
    };
    folderWatch_.onCurrentBoxTouched = [this] { showDiskChange(session_->noticeDiskChange()); };
}

void TForm1::showDiskChange(const QString& text)
{
    if (text.isEmpty())
        return;
    showSessionState();
    showLineCount();
    statusBar()->showMessage(text, diskMessageMilliseconds);
}

} // namespace zadariv
