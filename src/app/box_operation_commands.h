#pragma once
// Binds the box, column and block operations to the main window: their menu items, the
// opening handlers that enable them, and the grid's keys. The operations themselves
// live in src/ops; this class only supplies them with the window's session.

#include "app/box_session.h"
#include "app/command_set.h"
#include "ops/operation_context.h"

#include <filesystem>
#include <functional>

class QKeyEvent;

namespace zadariv {

class TAFEdit;
class TStrColGrid;

class BoxOperationCommands : public SelectionHost {
public:
    struct Window {
        TStrColGrid& grid;
        TAFEdit& editor;
        BoxSession& session;
        DesktopServices& desktop;
        std::filesystem::path workFolder;
        // Shows the session's state (status texts, panel colour, editor enabled).
        std::function<void()> showState;
        std::function<void(int column)> renameColumn;
    };

    explicit BoxOperationCommands(Window window) : window_(std::move(window)) {}

    void bind(CommandSet& commands);
    // A box a crashed sort left parked goes back into its column (after an opening).
    void recoverParkedBox();
    // The grid's keys Insert, Delete, C, X and V; true when the key was one of them.
    bool gridKey(const QKeyEvent& key);

    // SelectionHost
    BoxAddress currentCell() const override;
    bool reselect() override;
    void clearEditor() override;
    void setPanelColour(Colour colour) override;
    void setEditorEnabled(bool enabled) override;
    bool referenceMode() const override;

    // What the operations work on, as the window is now.
    OperationContext context();

private:
    void openBoxMenu(CommandSet& commands);
    void openColumnMenu(CommandSet& commands);
    void openBlockMenu(CommandSet& commands);
    template <typename Operations, typename Action>
    void run(Action action);

    Window window_;
};

} // namespace zadariv
