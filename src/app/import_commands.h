#pragma once
// Binds column export and import to the file menu and takes the files dropped on the
// main window: a drop above the grid's bottom edge goes to the grid, one below it to
// the editor. The work itself is in src/ops.

#include "app/box_operation_commands.h"
#include "app/box_session.h"
#include "app/command_set.h"
#include "ops/drop_import.h"

#include <QObject>

#include <filesystem>
#include <functional>

class QDropEvent;
class QMainWindow;

namespace zadariv {

class TAFEdit;
class TStrColGrid;

class ImportCommands : public QObject, private DropHost {
    Q_OBJECT
public:
    struct Window {
        QMainWindow& window;
        TStrColGrid& grid;
        TAFEdit& editor;
        BoxOperationCommands& operations;
        // The program's date and time formats, which a stamp line sets for the run.
        DateTimeFormats& formats;
        // Shows the session's state (status texts, panel colour, editor enabled).
        std::function<void()> showState;
    };

    // Takes the window's drops from now on.
    explicit ImportCommands(Window window);

    void bind(CommandSet& commands);
    // What a drop of file at point (in the window's coordinates) does.
    void drop(const std::filesystem::path& file, QPoint point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // DropHost
    void raiseWindow() override;
    void selectBox(BoxAddress address) override;
    void focusEditor() override;
    bool insertAtCaret(const std::string& text) override;

    Window window_;
};

} // namespace zadariv
