#pragma once
// The main window's end of the view history: binds the history menu, jump-back, the
// top-left item and the column-count items to the grid and the box session, and keeps
// the history menu's items in step with the ten slots.

#include "app/view_history.h"

#include <memory>

namespace zadariv {

class CommandSet;
class TStrColGrid;

class HistoryCommands {
public:
    HistoryCommands(CommandSet& commands, TStrColGrid& grid, BoxSession& session, EditorModel& editor,
                    DesktopServices& desktop);
    ~HistoryCommands();

    // The slots of the document box just opened, and the ones to store with it.
    void setEntries(const ViewHistory::Entries& entries);
    const ViewHistory::Entries& entries() const { return history_.entries(); }

    void registerCurrentBox();
    void jumpBack();
    void jumpToSlot(int number);
    void topLeft();
    void showColumns(int count);

private:
    void showSlotsInMenu();

    CommandSet& commands_;
    TStrColGrid& grid_;
    BoxSession& session_;
    EditorModel& editor_;
    DesktopServices& desktop_;
    ViewHistory history_;
    std::unique_ptr<GridCursor> cursor_;
    BoxJumps jumps_;
};

} // namespace zadariv
