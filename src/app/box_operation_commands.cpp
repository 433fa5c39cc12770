/*
 * Connects named commands, menu openings and grid keys to the box, column, block, sort and index
 * operations, and answers the operations as their SelectionHost. Each command runs through run,
 * which builds a fresh OperationContext from the window, applies one action to a short-lived
 * operations object, then shows the session's state and repaints the grid. Opening handlers set
 * which menu items are enabled just before a menu shows: box items from the state the box
 * operations report, column and block items from reference mode. The SelectionHost methods hand
 * selection, editor and panel changes back to the session.
 */
#include "app/box_operation_commands.h"

#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "ops/block_operations.h"
#include "ops/block_sort.h"
#include "ops/box_operations.h"
#include "ops/column_operations.h"
#include "ops/html_index.h"

#include <QKeyEvent>

namespace zadariv {

void BoxOperationCommands::bind(CommandSet& commands)
{
    // Wraps a no-argument action as a handler taking an int, which it ignores; each handler owns
    // its moved-in action.
    const auto on = [&commands](const char* command, std::function<void()> action) {
        commands.setHandler(QString::fromLatin1(command), [action = std::move(action)](int) { action(); });
    };
    on("boxCut", [this] { run<BoxOperations>([](BoxOperations& ops) { ops.cut(); }); });
    on("boxCopy", [this] { run<BoxOperations>([](BoxOperations& ops) { ops.copy(); }); });
    on("boxPaste", [this] { run<BoxOperations>([](BoxOperations& ops) { ops.paste(); }); });
    on("boxDelete", [this] { run<BoxOperations>([](BoxOperations& ops) { ops.remove(); }); });
    on("boxInsert", [this] { run<BoxOperations>([](BoxOperations& ops) { ops.insert(); }); });
    on("boxProtect", [this] { run<BoxOperations>([](BoxOperations& ops) { ops.protect(); }); });
    on("boxUnprotect", [this] { run<BoxOperations>([](BoxOperations& ops) { ops.unprotect(); }); });
    on("columnRename", [this] { window_.renameColumn(window_.grid.col()); });
    on("columnCut", [this] { run<ColumnOperations>([](ColumnOperations& ops) { ops.cut(); }); });
    on("columnCopy", [this] { run<ColumnOperations>([](ColumnOperations& ops) { ops.copy(); }); });
    on("columnPaste", [this] { run<ColumnOperations>([](ColumnOperations& ops) { ops.paste(); }); });
    on("columnInsert", [this] { run<ColumnOperations>([](ColumnOperations& ops) { ops.insert(); }); });
    on("columnDelete", [this] { run<ColumnOperations>([](ColumnOperations& ops) { ops.remove(); }); });
    on("blockCut", [this] { run<BlockOperations>([](BlockOperations& ops) { ops.cut(); }); });
    on("blockCopy", [this] { run<BlockOperations>([](BlockOperations& ops) { ops.copy(); }); });
    on("blockPaste", [this] { run<BlockOperations>([](BlockOperations& ops) { ops.paste(); }); });
    // The four sort commands differ only in the order passed to BlockSort::sort.
    const std::pair<const char*, SortOrder> sorts[] = {{"sortAscending", SortOrder::Ascending},
                                                       {"sortDescending", SortOrder::Descending},
                                                       {"sortNewest", SortOrder::NewestFirst},
                                                       {"sortOldest", SortOrder::OldestFirst}};
    // The init-capture copies the structured binding, which a lambda cannot capture by name before
    // C++20, so each handler keeps its own order after the array is gone.
    for (const auto& [command, order] : sorts)
        on(command, [this, order = order] { run<BlockSort>([order](BlockSort& ops) { ops.sort(order); }); });
    on("htmlIndex", [this] { run<HtmlIndex>([](HtmlIndex& index) { index.publish(); }); });

    // These handlers hold commands by reference, so the CommandSet must outlive them; two opening
    // names share the box menu.
    commands.setOpeningHandler(QStringLiteral("Khm"), [this, &commands] { openBoxMenu(commands); });
    commands.setOpeningHandler(QStringLiteral("PMMTRX"), [this, &commands] { openBoxMenu(commands); });
    commands.setOpeningHandler(QStringLiteral("KM1"), [this, &commands] { openColumnMenu(commands); });
    commands.setOpeningHandler(QStringLiteral("kbm"), [this, &commands] { openBlockMenu(commands); });
}

template <typename Operations, typename Action>
void BoxOperationCommands::run(Action action)
{
    // Built anew each time, so the operations see the folder, model and user colours as they are
    // at this moment.
    OperationContext operationContext = context();
    Operations operations(operationContext);
    action(operations);
    // The state and the grid are refreshed after every action, whether or not it changed anything.
    window_.showState();
    window_.grid.viewport()->update();
}

OperationContext BoxOperationCommands::context()
{
    return OperationContext{window_.session.folder(), TransferArea(window_.workFolder), window_.grid.model(),
                            window_.desktop, *this, window_.session.userColours()};
}

void BoxOperationCommands::openBoxMenu(CommandSet& commands)
{
    window_.grid.setFocus();
    OperationContext operationContext = context();
    // Whether the clipboard holds text is passed on to menuState.
    const BoxMenuState state =
        BoxOperations(operationContext).menuState(!window_.desktop.clipboardText().isEmpty());
    // Each flag drives a pair of items, one per prefix: for example state.cut enables or disables
    // both CeCut and PMMCut.
    const std::pair<const char*, bool> items[] = {
        {"CeCut", state.cut},           {"PMMCut", state.cut},
        {"Cecopy", state.copy},         {"PMMCopy", state.copy},
        {"CePaste", state.paste},       {"PMMpaste", state.paste},
        {"Cedel", state.remove},        {"PMMdel", state.remove},
        {"Ceins", state.insert},        {"PMMins", state.insert},
        {"CeColor", state.colour},      {"PMMcolor", state.colour},
        {"CeProtect", state.protect},   {"PMMprotect", state.protect},
        {"Cenoprotect", state.unprotect}, {"PMMnoprotect", state.unprotect},
        {"Ceedit", state.externalEditor}, {"PMMedit", state.externalEditor},
        {"Ceexpexe", state.fileManager}, {"PMMexpexe", state.fileManager},
        {"Ceclipin", state.clipIn},     {"PMMClipin", state.clipIn},
    };
    for (const auto& [item, enabled] : items)
        commands.setItemEnabled(QString::fromLatin1(item), enabled);
}

void BoxOperationCommands::openColumnMenu(CommandSet& commands)
{
    window_.grid.setFocus();
    // In reference mode all five column items are disabled; otherwise all five are enabled.
    for (const char* item : {"CNE", "Ccut", "Cpaste", "Cins", "Cdelete"})
        commands.setItemEnabled(QString::fromLatin1(item), !referenceMode());
}

void BoxOperationCommands::openBlockMenu(CommandSet& commands)
{
    window_.grid.setFocus();
    for (const char* item : {"Bcut", "Bpaste", "Bsort1", "Bsort2", "Bsort3", "Bsort4"})
        commands.setItemEnabled(QString::fromLatin1(item), !referenceMode());
    // Copy is the one block item not tied to reference mode, so it is enabled in every mode.
    commands.setItemEnabled(QStringLiteral("Bcopy"), true);
}

void BoxOperationCommands::recoverParkedBox()
{
    OperationContext operationContext = context();
    // The qualified name calls the namespace's free function, not this member, which would call
    // itself.
    zadariv::recoverParkedBox(operationContext, window_.grid.col());
    window_.grid.viewport()->update();
}

bool BoxOperationCommands::gridKey(const QKeyEvent& key)
{
    // Insert and V both paste, Delete and X both cut, and C copies; any other key returns false
    // for the caller to handle.
    switch (key.key()) {
    case Qt::Key_Insert:
    case Qt::Key_V:
        run<BoxOperations>([](BoxOperations& ops) { ops.paste(); });
        return true;
    case Qt::Key_Delete:
    case Qt::Key_X:
        run<BoxOperations>([](BoxOperations& ops) { ops.cut(); });
        return true;
    case Qt::Key_C:
        run<BoxOperations>([](BoxOperations& ops) { ops.copy(); });
        return true;
    default:
        return false;
    }
}

BoxAddress BoxOperationCommands::currentCell() const
{
    // The address is column first, then row.
    return {window_.grid.col(), window_.grid.row()};
}

bool BoxOperationCommands::reselect()
{
    // False means saving the box being left failed; the state is shown either way, so the status
    // texts match the session.
    const bool saved = window_.session.selectCell(window_.grid.col(), window_.grid.row());
    window_.showState();
    return saved;
}

void BoxOperationCommands::clearEditor()
{
    // Empties the editor and the status texts without touching the current box's file.
    window_.editor.Clear();
    window_.session.clearFileInformation();
    window_.showState();
}

void BoxOperationCommands::setPanelColour(Colour colour)
{
    window_.session.setPanelColour(colour);
}

void BoxOperationCommands::setEditorEnabled(bool enabled)
{
    window_.session.setEditorEnabled(enabled);
}

bool BoxOperationCommands::referenceMode() const
{
    return window_.session.referenceMode();
}

} // namespace zadariv
