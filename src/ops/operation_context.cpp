/*
 * Implements OperationContext's lookups against the grid and the box folder, plus helpers that
 * list box files from one reading of a folder. boxFile builds a cache, on its first miss, of names
 * that differ only in case. cellText prefers the grid's cell and falls back to the file's head.
 * moveCell and refresh keep the grid's look in step with a rename. listBoxFiles and columnFiles
 * let a walk over whole columns read the folder once.
 */
#include "ops/operation_context.h"

#include "grid/box_cell_refresh.h"
#include "grid/grid_sizing.h"
#include "store/box_head.h"
#include "store/cp932_codec.h"
#include "store/file_names.h"

#include <algorithm>

namespace zadariv {

std::filesystem::path OperationContext::boxFile(BoxAddress address) const
{
    std::filesystem::path file = folder / boxFileName(address);
    // The exact name is tried first, so the folder is read only when it misses.
    if (fileExists(file))
        return file;
    // The map is built on the first miss and kept for the life of the context.
    if (!otherCaseNames_) {
        otherCaseNames_.emplace();
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            const BoxAddress named = addressOfName(name);
            // Only names that are a box's own name in another case stand for the box.
            if (named.isBox() && name != boxFileName(named) && equalsIgnoringCase(name, boxFileName(named))) {
                auto [entry, added] = otherCaseNames_->emplace(named, it->path());
                // When several other-case names stand for one box, the one with the byte-wise
                // smallest file name is kept, whatever order the folder yields them in.
                if (!added && it->path().filename() < entry->second.filename())
                    entry->second = it->path();
            }
        }
    }
    const auto found = otherCaseNames_->find(address);
    // The cached path is checked again because the file may have gone since the folder was read.
    // Without a hit, the exact-case path is returned even though no such file exists.
    if (found != otherCaseNames_->end() && fileExists(found->second))
        return found->second;
    return file;
}

int OperationContext::lastRow() const
{
    return std::min(grid.rowCount(), BoxAddress::rowCount);
}

std::string OperationContext::cellText(BoxAddress address) const
{
    if (grid.contains(address.column, address.row))
        return grid.text(address.column, address.row);
    // A row outside the grid has no cell, so the caption comes from the box's head. A missing file
    // or a failed read gives an empty caption, which cellEmpty counts as empty.
    const std::filesystem::path file = boxFile(address);
    try {
        return fileExists(file) ? readBoxHead(file).caption : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

void OperationContext::refresh(BoxAddress address) const
{
    if (grid.contains(address.column, address.row))
        refreshCell(grid, folder, address, userColours);
}

void OperationContext::moveCell(BoxAddress from, BoxAddress to) const
{
    // The current box's cell is drawn its own way; it is read afresh.
    if (!grid.contains(from.column, from.row) || !grid.contains(to.column, to.row)
        || grid.weight(from.column, from.row) != 1) {
        // When either cell is outside the grid, or the source cell's weight is not 1, both cells
        // are rebuilt from their files rather than copied.
        refresh(from);
        refresh(to);
        return;
    }
    grid.setText(to.column, to.row, grid.text(from.column, from.row));
    grid.setBackground(to.column, to.row, grid.background(from.column, from.row));
    // Only protection colours a box's text; the current box's colour stays behind.
    const bool guarded = grid.textColour(from.column, from.row) == colours::darkRed;
    grid.setTextColour(to.column, to.row, guarded ? colours::darkRed : grid.fontColour());
    grid.setWeight(to.column, to.row, 1);
    // The source cell is reset to empty text on white in the grid's font colour.
    grid.setText(from.column, from.row, {});
    grid.setBackground(from.column, from.row, colours::white);
    grid.setTextColour(from.column, from.row, grid.fontColour());
}

void OperationContext::makeRowVisible(int row) const
{
    // The grid grows only when row is at or past its last row and it is below maxGridRows. The new
    // count never shrinks the grid and never exceeds maxGridRows. Headers are relabelled so that
    // added rows get their labels.
    if (row >= grid.rowCount() - 1 && grid.rowCount() < maxGridRows) {
        grid.setRowCount(std::min(maxGridRows, std::max(grid.rowCount(), rowCountForHighestRow(row))));
        labelRowHeaders(grid);
    }
}

BoxFiles listBoxFiles(const std::filesystem::path& folder)
{
    BoxFiles files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const BoxAddress address = addressOfName(name);
        // Names that are no box's name in any case are skipped, then anything that is not a
        // regular file, such as a folder.
        if (!address.isBox() || !equalsIgnoringCase(name, boxFileName(address)))
            continue;
        std::error_code kindError;
        if (!it->is_regular_file(kindError))
            continue;
        auto [entry, added] = files.emplace(address, it->path());
        const std::string kept = entry->second.filename().string();
        // The kept path is replaced unless it already has the exact name. So an exact-name file
        // always wins, and otherwise the byte-wise smaller name wins whatever the iteration order.
        if (!added && kept != boxFileName(address) && (name == boxFileName(address) || name < kept))
            entry->second = it->path();
    }
    return files;
}

std::vector<std::pair<int, std::filesystem::path>> columnFiles(const BoxFiles& files, int column)
{
    std::vector<std::pair<int, std::filesystem::path>> result;
    // Relies on BoxAddress ordering by column first: lower_bound from row 0 reaches the column's
    // first box, and the loop stops at the first address in another column.
    for (auto it = files.lower_bound({column, 0}); it != files.end() && it->first.column == column; ++it)
        result.emplace_back(it->first.row, it->second);
    return result;
}

QString messageText(const std::string& bytes)
{
    return cp932::decode(bytes);
}

QString fileNameText(const std::filesystem::path& file)
{
    return QString::fromStdString(file.filename().string());
}

} // namespace zadariv
