#pragma once
// The main window's end of links and of the commands that hand a box to other programs:
// marks links and quoted lines as the editor paints, opens the link under a double-click
// or the selection (URL command), shows a box in the file manager, opens it in the
// user's own editor and starts a second copy for viewing.

#include "app/view_history.h"
#include "shell/box_search.h"
#include "shell/link_launcher.h"

#include <filesystem>
#include <memory>

namespace zadariv {

class CommandSet;
class SearchWindow;
class TAFEdit;
class TStrColGrid;

class LinkCommands {
public:
    LinkCommands(CommandSet& commands, TAFEdit& editor, TStrColGrid& grid, BoxSession& session,
                 DesktopServices& desktop, std::filesystem::path dataRoot);
    ~LinkCommands();

    // The URL command: only with the editor focused. The selection, copied as shown, is
    // launched; without a selection the clipboard's text is.
    void openLink();
    // After the editor's own double-click selection.
    void openDoubleClickedLink();
    void showInFileManager();
    void externalEditor();
    void startReferenceCopy();
    // The search window over every box; one window, shown again on each call.
    void externalSearch();
    // Selects the hit's box as a click would and puts the caret at the match.
    void selectSearchHit(const SearchHit& hit);
    SearchWindow* searchWindow() const { return search_; }

private:
    void launchSelectionOrClipboard();
    std::filesystem::path folderToSearch();

    TAFEdit& editor_;
    TStrColGrid& grid_;
    BoxSession& session_;
    DesktopServices& desktop_;
    std::filesystem::path dataRoot_;
    std::unique_ptr<GridCursor> cursor_;
    BoxJumps jumps_;
    LinkLauncher launcher_;
    SearchWindow* search_ = nullptr;
};

} // namespace zadariv
