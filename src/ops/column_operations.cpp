/*
 * Whole-column operations on the box files of the document folder, driven by the grid's current
 * column. Copy and cut fill the transfer area with one numbered file per row, and paste replaces
 * the target column's boxes with those files at the same rows. Insert and remove shift each column
 * between the current one and the last by one place, renaming box files and moving cells and
 * header texts together. Each operation checks for protected boxes before it changes any box, and
 * calls selection.reselect() before the first change and again after the last. Pending edits are
 * therefore saved first, and the editor afterwards shows the box as it is on disk.
 */
#include "ops/column_operations.h"

#include "store/box_files.h"
#include "store/file_names.h"

#include <algorithm>

namespace zadariv {

namespace {

// The column's header text, passed through messageText for use inside the dialog strings below.
QString header(const OperationContext& context, int column)
{
    return messageText(context.headerText(column));
}

// A header that holds only this letter counts as a column without a name of its own.
std::string bareLetter(int column)
{
    return std::string(1, columnLetter(column));
}

// Files of the column's own boxes: its letter, three digits and ".txt", in any case.
std::vector<std::filesystem::path> columnBoxFiles(const std::filesystem::path& folder, int column)
{
    // A folder that cannot be listed, or an error partway through, ends the scan with what was
    // found so far instead of throwing.
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Example: "a012.TXT" passes both the length of 8 and the case-blind ".txt" test; the
        // first character is left for addressOfName to judge.
        if (name.size() != 8 || !equalsIgnoringCase(name.substr(4), ".txt"))
            continue;
        if (!std::all_of(name.begin() + 1, name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const BoxAddress address = addressOfName(name);
        if (address.column == column && address.isBox() && fileExists(it->path()))
            files.push_back(it->path());
    }
    // Sorted by path, so the boxes are discarded in a fixed order.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Checks every row up to lastRow, whether or not a box file is there, and returns the first
// protected one from the top.
std::optional<std::filesystem::path> ColumnOperations::protectedBox(int column) const
{
    for (int row = 1; row <= context_.lastRow(); ++row) {
        const std::filesystem::path file = context_.boxFile({column, row});
        if (isProtected(file))
            return file;
    }
    return std::nullopt;
}

void ColumnOperations::copy()
{
    // Pending edits are saved first, so the current box's latest text is what goes into the
    // transfer files.
    if (!context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);
    ProgressReport progress(context_.desktop, QStringLiteral("列ｺﾋﾟｰ"), context_.lastRow());
    // The transfer area is emptied first, so afterwards it holds only this column; rows whose cell
    // is empty or whose file is missing leave no numbered file.
    context_.transfer.clear();
    for (int row = 1; row <= context_.lastRow(); ++row, progress.step()) {
        const BoxAddress address{column(), row};
        const std::filesystem::path file = context_.boxFile(address);
        if (context_.cellEmpty(address) || !fileExists(file))
            continue;
        // The copy's result is not checked, so a row that fails to copy is simply missing from the
        // transfer area.
        files_.copy(file, context_.transfer.numbered(row), Durability::Unsynced);
        context_.refresh(address);
    }
}

void ColumnOperations::cut()
{
    // The protected check comes before reselect, so a refused cut saves nothing and changes
    // nothing.
    if (const auto guarded = protectedBox(column())) {
        context_.desktop.showMessage(fileNameText(*guarded) + QStringLiteral(" が保護されているので、列切り取りはできません"));
        return;
    }
    if (!context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);
    ProgressReport progress(context_.desktop, QStringLiteral("列切り取り"), context_.lastRow());
    context_.transfer.clear();
    for (int row = 1; row <= context_.lastRow(); ++row, progress.step()) {
        const BoxAddress address{column(), row};
        const std::filesystem::path file = context_.boxFile(address);
        if (context_.cellEmpty(address) || !fileExists(file))
            continue;
        const std::filesystem::path target = context_.transfer.numbered(row);
        // A numbered file already there for this row is removed, so that the move, which never
        // replaces, can land.
        if (fileExists(target))
            files_.remove(target);
        // A box found protected at this point ends the cut; rows above it are already in the
        // transfer area and the rest stay in the column.
        if (isProtected(file))
            break;
        // The move's result is not checked; a box that cannot be moved stays in the column.
        files_.move(file, target);
        context_.refresh(address);
    }
    // Shows the current box again, which is gone if its row was cut.
    context_.selection.reselect();
}

void ColumnOperations::paste()
{
    const int target = column();
    const QString name = header(context_, target);
    if (!context_.desktop.askOkCancel(QStringLiteral("列貼り付けを行なうと「") + name
                                      + QStringLiteral("」列の箱は全て削除されます\r\nよろしいですか？")))
        return;
    // Listed from the folder rather than from the grid, so every box file of the column goes,
    // whether or not its cell shows text.
    const std::vector<std::filesystem::path> doomed = columnBoxFiles(context_.folder, target);
    for (const auto& file : doomed) {
        if (isProtected(file)) {
            context_.desktop.showMessage(QStringLiteral("「") + name + QStringLiteral("」列に保護箱 ") + fileNameText(file)
                                         + QStringLiteral(" があります\r\n処理を中断します"));
            return;
        }
    }
    // Each entry pairs a row number with its transfer file. Only the last entry's number is
    // compared with rowCount; a file numbered 1000 there, for example, stops the paste before any
    // box is removed.
    const auto transfers = context_.transfer.numberedFiles();
    if (!transfers.empty() && transfers.back().first > BoxAddress::rowCount) {
        context_.desktop.showMessage(fileNameText(transfers.back().second)
                                     + QStringLiteral(" は999番目より後の箱になるので、列貼り付けはできません"));
        return;
    }
    // Edits are saved only once all checks have passed, right before the first box goes.
    if (!context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);
    ProgressReport progress(context_.desktop, QStringLiteral("列貼り付け"),
                            static_cast<int>(doomed.size() + transfers.size()));
    for (const auto& file : doomed) {
        // Stops at the first box that cannot be discarded: boxes already discarded stay gone and
        // no transfer file is copied.
        if (!files_.discard(file)) {
            context_.desktop.showMessage(QStringLiteral("「") + name + QStringLiteral("」列に削除できないファイル")
                                         + fileNameText(file) + QStringLiteral("があります\r\n処理を中断します"));
            context_.selection.reselect();
            return;
        }
        context_.refresh({target, addressOfFileName(file).row});
        progress.step();
    }
    for (const auto& [row, file] : transfers) {
        const BoxAddress address{target, row};
        // Copied, not moved, so the transfer files remain and the same column can be pasted again;
        // the copy's result is not checked.
        files_.copy(file, context_.boxFile(address));
        context_.makeRowVisible(row);
        context_.refresh(address);
        progress.step();
    }
    context_.selection.reselect();
}

// When from has no name of its own, to keeps whatever text it had; otherwise the name goes to to
// and from is reset to its bare letter.
void ColumnOperations::moveHeader(int from, int to) const
{
    // Only the text moves; which header cells are drawn bold stays as it is.
    if (context_.headerText(from) == bareLetter(from))
        return;
    context_.grid.setText(to, 0, context_.headerText(from));
    context_.grid.setText(from, 0, bareLetter(from));
}

void ColumnOperations::insert()
{
    const int current = column();
    constexpr int z = BoxAddress::columnCount;
    // The last column has nowhere to shift to.
    if (current == z) {
        context_.desktop.showMessage(QStringLiteral("Z列への列挿入はできません"));
        return;
    }
    // Listed once, before anything moves. The list stays right while columns shift, because each
    // column's entries are renamed only once.
    const BoxFiles files = listBoxFiles(context_.folder);
    // A Z box whose cell shows nothing (a colour mark alone) would block its row's
    // move just as well, leaving that row behind in its old column.
    bool zHasText = !columnFiles(files, z).empty();
    for (int row = 1; row <= context_.lastRow() && !zHasText; ++row)
        zHasText = !context_.cellEmpty({z, row});
    if (zHasText) {
        context_.desktop.showMessage(QStringLiteral("Z列が空でないので、列挿入はできません"));
        return;
    }
    // Every column that will shift is checked before the first rename, so a refused insert changes
    // nothing.
    for (int c = z - 1; c >= current; --c) {
        for (const auto& [row, file] : columnFiles(files, c)) {
            if (isProtected(file)) {
                context_.desktop.showMessage(fileNameText(file) + QStringLiteral(" が保護されているので、列挿入はできません"));
                return;
            }
        }
    }
    if (!context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);
    // Columns z − 1 down to current each shift one place, which gives z − current steps.
    ProgressReport progress(context_.desktop, QStringLiteral("列挿入"), z - current);
    // Right to left, so each rename's target name has already been vacated; a rename that fails
    // leaves that box in its old column and its cell where it was.
    for (int c = z - 1; c >= current; --c, progress.step()) {
        moveHeader(c, c + 1);
        // The column to the right has moved on already, so its names are free.
        for (const auto& [row, file] : columnFiles(files, c))
            if (files_.rename(file, context_.folder / boxFileName({c + 1, row})))
                context_.moveCell({c, row}, {c + 1, row});
    }
    // The current column now has no box files, and the editor shows its cell accordingly.
    context_.selection.reselect();
}

void ColumnOperations::remove()
{
    const int current = column();
    constexpr int z = BoxAddress::columnCount;
    // Only the front entry is named in the question; when the column has no box files, nothing is
    // asked.
    const auto doomed = columnFiles(listBoxFiles(context_.folder), current);
    if (!doomed.empty()
        && !context_.desktop.askOkCancel(QStringLiteral("該当列にはファイル ") + fileNameText(doomed.front().second)
                                         + QStringLiteral(" 等があります\r\n継続して全て削除しますか？")))
        return;
    for (const auto& [row, file] : doomed) {
        if (isProtected(file)) {
            context_.desktop.showMessage(fileNameText(file) + QStringLiteral(" が保護されているので、列削除はできません"));
            return;
        }
    }
    // Edits of a box in another column are saved before anything moves; the column's
    // own boxes go, the current one with its edits.
    if (!context_.selection.reselect())
        return;
    // Emptied so that the current box's unsaved edits are not written back into the column being
    // removed.
    context_.selection.clearEditor();
    BusyCursor busy(context_.desktop);
    // One step for the discard, then one for each column that shifts left, from current through z
    // − 1.
    ProgressReport progress(context_.desktop, QStringLiteral("列削除"), z - current + 1);
    // Listed again, because reselect may have saved the current box as a new file; the discard
    // results are not checked.
    for (const auto& [row, file] : columnFiles(listBoxFiles(context_.folder), current)) {
        files_.discard(file);
        context_.refresh({current, row});
    }
    progress.step();
    // A fresh listing after the discards, used for the whole shift.
    const BoxFiles files = listBoxFiles(context_.folder);
    for (int c = current + 1; c <= z; ++c) {
        for (const auto& [row, file] : columnFiles(files, c)) {
            // A protected box to the right stops the operation here, after the current column has
            // been emptied but before any column has shifted.
            if (isProtected(file)) {
                context_.desktop.showMessage(fileNameText(file) + QStringLiteral(" が保護されているので、列削除はできません"));
                context_.selection.reselect();
                return;
            }
        }
    }
    for (int c = current; c <= z; ++c, progress.step()) {
        // Reset first, so moveHeader leaves this header bare when the column to its right has no
        // name; the last column ends with its bare letter and no boxes.
        context_.grid.setText(c, 0, bareLetter(c));
        if (c == z)
            break;
        moveHeader(c + 1, c);
        // The column to the left has been emptied or moved on, so its names are free.
        for (const auto& [row, file] : columnFiles(files, c + 1))
            if (files_.rename(file, context_.folder / boxFileName({c, row})))
                context_.moveCell({c + 1, row}, {c, row});
    }
    // Shows whichever box has shifted into the current cell.
    context_.selection.reselect();
}

} // namespace zadariv
