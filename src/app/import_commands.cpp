/*
 * Makes the main window a drop target through an event filter, and binds the column export and
 * import commands. A dropped local file is accepted at once, but its import is queued to run after
 * the event returns. drop then sends the file to the grid or the editor by comparing the drop's y
 * with the grid's bottom edge. The DropHost callbacks let DropImport raise the window, select a
 * box, focus the editor or insert at the caret.
 */
#include "app/import_commands.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "ops/column_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include <optional>

namespace zadariv {

namespace {

// The first dropped URL, when it names a local file.
std::optional<std::filesystem::path> droppedFile(const QMimeData* data)
{
    // Only the first URL counts. Null data, no URLs, or a first URL that is not local all give
    // nullopt.
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return std::filesystem::path(data->urls().constFirst().toLocalFile().toStdString());
}

} // namespace

ImportCommands::ImportCommands(Window window) : window_(std::move(window))
{
    window_.window.setAcceptDrops(true);
    window_.window.installEventFilter(this);
}

void ImportCommands::bind(CommandSet& commands)
{
    // Each run takes a fresh context from the operation commands, then refreshes the state
    // display. Import also repaints the grid, because it can change cells.
    commands.setHandler(QStringLiteral("columnExport"), [this](int) {
        const OperationContext context = window_.operations.context();
        ColumnExport(context).run();
        window_.showState();
    });
    commands.setHandler(QStringLiteral("columnImport"), [this](int) {
        const OperationContext context = window_.operations.context();
        ColumnImport(context).run();
        window_.showState();
        window_.grid.viewport()->update();
    });
}

bool ImportCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Events for any other object pass through untouched.
    if (watched != &window_.window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (droppedFile(drag->mimeData())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Drag enter and move events are consumed either way; only a local file is offered the
        // copy action.
        return true;
    }
    case QEvent::Drop: {
        auto* dropEvent = static_cast<QDropEvent*>(event);
        const std::optional<std::filesystem::path> file = droppedFile(dropEvent->mimeData());
        // A drop without a local file is left to normal handling.
        if (!file)
            return false;
        dropEvent->setDropAction(Qt::CopyAction);
        dropEvent->accept();
        // The drag source waits until the drop is finished: the import, which may ask
        // a question, runs once this event has returned.
        const QPoint point = dropEvent->position().toPoint();
        QMetaObject::invokeMethod(this, [this, file = *file, point] { drop(file, point); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

void ImportCommands::drop(const std::filesystem::path& file, QPoint point)
{
    // This is the grid's bottom edge in window coordinates. For example, a grid at y 40 that is
    // 300 high gives 340: a drop at y 339 goes to the grid, one at 340 to the editor.
    const int gridBottom = window_.grid.mapTo(&window_.window, QPoint(0, window_.grid.height())).y();
    const OperationContext context = window_.operations.context();
    DropImport(context, *this, window_.formats).drop(file, point.y() < gridBottom ? DropPlace::Grid : DropPlace::Editor);
    window_.showState();
    window_.grid.viewport()->update();
}

void ImportCommands::raiseWindow()
{
    if (window_.window.isMinimized())
        window_.window.showNormal();
    window_.window.raise();
    window_.window.activateWindow();
}

void ImportCommands::selectBox(BoxAddress address)
{
    window_.grid.setCurrentCell(address.column, address.row);
    window_.grid.setFocus();
}

void ImportCommands::focusEditor()
{
    window_.editor.setFocus();
}

bool ImportCommands::insertAtCaret(const std::string& text)
{
    // The editor refuses when it is disabled or read-only, and false tells DropImport that nothing
    // was inserted.
    if (!window_.editor.isEnabled() || window_.editor.refuseIfReadOnly())
        return false;
    window_.editor.InsertText(text);
    return true;
}

} // namespace zadariv
