/*
 * Wires the history, jump and column-count commands to the grid. The constructor registers the
 * handlers, ViewHistory keeps the slots, and BoxJumps moves the grid through the GridWidgetCursor
 * adapter. After each change to the slots, the menu actions named by slotName are retitled and
 * shown or hidden.
 */
#include "app/history_commands.h"

#include "app/command_set.h"
#include "grid/str_col_grid.h"
#include "store/cp932_codec.h"

#include <QAction>

namespace zadariv {

namespace {

// Adapts the grid widget to the GridCursor interface that BoxJumps works through; holds asks the
// cell model whether the cell exists.
class GridWidgetCursor : public GridCursor {
public:
    explicit GridWidgetCursor(TStrColGrid& grid) : grid_(grid) {}
    BoxAddress current() const override { return {grid_.col(), grid_.row()}; }
    bool moveTo(int column, int row) override { return grid_.setCurrentCell(column, row); }
    bool holds(int column, int row) const override { return grid_.model().contains(column, row); }

private:
    TStrColGrid& grid_;
};

QString slotName(int number)
{
    return QStringLiteral("hm%1").arg(number);
}

} // namespace

// jumps_ takes *cursor_ by reference, so cursor_ must be built first; the member order in the
// header keeps that order.
HistoryCommands::HistoryCommands(CommandSet& commands, TStrColGrid& grid, BoxSession& session, EditorModel& editor,
                                 DesktopServices& desktop)
    : commands_(commands), grid_(grid), session_(session), editor_(editor), desktop_(desktop),
      cursor_(std::make_unique<GridWidgetCursor>(grid)), jumps_(session, *cursor_)
{
    commands_.setHandler(QStringLiteral("historyRegister"), [this](int) { registerCurrentBox(); });
    commands_.setHandler(QStringLiteral("historyJump"), [this](int slot) { jumpToSlot(slot); });
    commands_.setHandler(QStringLiteral("jumpBack"), [this](int) { jumpBack(); });
    commands_.setHandler(QStringLiteral("topLeft"), [this](int) { topLeft(); });
    commands_.setHandler(QStringLiteral("columnsInView"), [this](int count) { showColumns(count); });
    showSlotsInMenu();
}

HistoryCommands::~HistoryCommands() = default;

void HistoryCommands::setEntries(const ViewHistory::Entries& entries)
{
    history_.setEntries(entries);
    showSlotsInMenu();
}

void HistoryCommands::registerCurrentBox()
{
    // The title stored is the editor's first line. When the history declines, nothing changes;
    // otherwise the menu is retitled and a beep confirms the registration.
    if (!history_.registerBox({grid_.col(), grid_.row()}, editor_.GetLine(0)))
        return;
    showSlotsInMenu();
    desktop_.beep();
}

void HistoryCommands::jumpBack()
{
    if (!jumps_.jumpBack())
        return;
    CellModel& model = grid_.model();
    // Only a successful jump back toggles the sign in the top-left header cell's text.
    model.setText(0, 0, toggledJumpBackSign(model.text(0, 0)));
}

void HistoryCommands::jumpToSlot(int number)
{
    // Numbers outside 1 to slotCount are ignored, so slot is only asked for a valid number.
    if (number >= 1 && number <= ViewHistory::slotCount)
        jumps_.jumpTo(history_.slot(number).tag);
}

void HistoryCommands::topLeft()
{
    jumps_.topLeft();
}

void HistoryCommands::showColumns(int count)
{
    // Counts below 1 are ignored, so columnCountView is never asked to fit zero or fewer columns.
    if (count < 1)
        return;
    const ColumnCountView view = columnCountView(grid_.width(), grid_.fontPixelHeight(), count);
    CellModel& model = grid_.model();
    model.setDefaultColumnWidth(view.columnWidth);
    model.setColumnWidth(0, view.headerWidth);
}

void HistoryCommands::showSlotsInMenu()
{
    for (int number = 1; number <= ViewHistory::slotCount; ++number) {
        QAction* item = commands_.action(slotName(number));
        if (!item)
            continue;
        const HistoryEntry& entry = history_.slot(number);
        // A title is box text: an "&" in it is a character, not an access key.
        item->setText(cp932::decode(entry.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // A slot whose tag is 0 holds no box, and its item is hidden.
        item->setVisible(entry.tag != 0);
    }
}

} // namespace zadariv
