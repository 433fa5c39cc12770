/*
 * Copies, cuts and pastes a block of boxes through numbered transfer files. Copy and cut walk down
 * from the current box and stop at the first row without a box file, numbering the box k rows
 * below the start as k + 1. Paste puts number n at row start + n - 1 of the current column. Each
 * operation saves pending edits with reselect before it changes files, and cut and paste check
 * every box for protection before any file is written.
 */
#include "ops/block_operations.h"

#include "store/box_files.h"

namespace zadariv {

void BlockOperations::copy()
{
    const BoxAddress start = current();
    if (context_.cellEmpty(start) || !context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);
    // The step count runs to the grid's last row, so it is an upper bound: the loop may stop
    // earlier at the first missing box.
    ProgressReport progress(context_.desktop, QStringLiteral("ﾌﾞﾛｯｸｺﾋﾟｰ"), context_.lastRow() - start.row + 1);
    context_.transfer.clear();
    for (int row = start.row; row <= context_.lastRow(); ++row, progress.step()) {
        const BoxAddress address{start.column, row};
        const std::filesystem::path file = context_.boxFile(address);
        if (!fileExists(file))
            break;
        // Numbering by offset: starting at row 5 with boxes at rows 5 to 7 and none at row 8 gives
        // files 1, 2 and 3.
        files_.copy(file, context_.transfer.numbered(row - start.row + 1), Durability::Unsynced);
        context_.refresh(address);
    }
}

void BlockOperations::cut()
{
    const BoxAddress start = current();
    if (context_.cellEmpty(start))
        return;
    // The first pass checks the whole run, so a protected box anywhere in it refuses the cut
    // before any box has moved.
    for (int row = start.row; row <= context_.lastRow(); ++row) {
        const std::filesystem::path file = context_.boxFile({start.column, row});
        if (!fileExists(file))
            break;
        if (isProtected(file)) {
            context_.desktop.showMessage(fileNameText(file)
                                         + QStringLiteral(" が保護されているので、ブロック切り取りはできません"));
            return;
        }
    }
    if (!context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);
    ProgressReport progress(context_.desktop, QStringLiteral("ﾌﾞﾛｯｸ切り取り"), context_.lastRow() - start.row + 1);
    context_.transfer.clear();
    for (int row = start.row; row <= context_.lastRow(); ++row, progress.step()) {
        const BoxAddress address{start.column, row};
        const std::filesystem::path file = context_.boxFile(address);
        if (!fileExists(file) || isProtected(file))
            break;
        const std::filesystem::path target = context_.transfer.numbered(row - start.row + 1);
        // A numbered file already at the target is removed before the box is moved there.
        if (fileExists(target))
            files_.remove(target);
        files_.move(file, target);
        context_.refresh(address);
    }
    // Reselects so the editor no longer holds the box that has just moved into the transfer.
    context_.selection.reselect();
}

void BlockOperations::paste()
{
    const BoxAddress start = current();
    const QString header = messageText(context_.headerText(start.column));
    if (!context_.desktop.askOkCancel(QStringLiteral("ブロック貼り付けを行なうと「") + header
                                      + QStringLiteral("」列の該当部分の箱は全て削除されます\r\nよろしいですか？")))
        return;
    // These are pairs of number and file. The last pair's number sets the block's end row: three
    // files pasted at row 10 end at row 12.
    const auto transfers = context_.transfer.numberedFiles();
    // A block that would run past the last row is refused before anything is written:
    // the rows beyond it have no box names.
    if (!transfers.empty() && transfers.back().first + start.row - 1 > BoxAddress::rowCount) {
        context_.desktop.showMessage(QStringLiteral("ブロックが999番目の箱を越えるので、ブロック貼り付けはできません"));
        return;
    }
    // Nothing is written until the user has confirmed each occupied target row and none of them is
    // protected. Cancel or a protected box stops with the column untouched.
    for (const auto& [number, file] : transfers) {
        const std::filesystem::path target = context_.boxFile({start.column, number + start.row - 1});
        if (!fileExists(target))
            continue;
        if (!context_.desktop.askOkCancel(QStringLiteral("既にある箱 ") + fileNameText(target)
                                          + QStringLiteral(" に上書きします\r\nよろしいですか？")))
            return;
        if (isProtected(target)) {
            context_.desktop.showMessage(QStringLiteral("「") + header + QStringLiteral("」列に保護箱 ")
                                         + fileNameText(target) + QStringLiteral(" があります\r\n処理を中断します"));
            return;
        }
    }
    if (!context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);
    ProgressReport progress(context_.desktop, QStringLiteral("ﾌﾞﾛｯｸ貼り付け"), static_cast<int>(transfers.size()));
    // Only rows that have a numbered file are written; a row whose number is missing from the
    // transfer keeps its box.
    for (const auto& [number, file] : transfers) {
        const BoxAddress address{start.column, number + start.row - 1};
        const std::filesystem::path target = context_.boxFile(address);
        // The box written over can still be had back from the trash.
        if (fileExists(target))
            files_.discard(target);
        files_.copy(file, context_.boxFile(address));
        context_.makeRowVisible(address.row);
        context_.refresh(address);
        progress.step();
    }
    context_.selection.reselect();
}

} // namespace zadariv
