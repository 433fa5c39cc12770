/*
 * Works on the single current box. Most operations save pending edits with reselect before they
 * change files, and give up when that fails. Files then move through FilePrimitives, and the grid
 * cell is either set directly or refreshed from its file. boxMenuState works out the enabled menu
 * items from the same facts without changing anything.
 */
#include "ops/box_operations.h"

#include "store/file_error.h"

namespace zadariv {

namespace {

constexpr Colour pastedBackground = 0xC6FFFF;
constexpr Colour currentBoxText = 0xFF0000;

const QString protectedInColumn = QStringLiteral("該当列に保護箱あり 処理を中断します");
const QString boxHasFile = QStringLiteral("箱にはファイルがあります\r\n継続しますか？");

} // namespace

BoxMenuState boxMenuState(bool referenceMode, bool boxExists, bool boxProtected, bool clipboardHasText)
{
    BoxMenuState state;
    // Each rule below only clears flags, so the rules combine: an existing unprotected box in
    // reference mode leaves only copy and fileManager enabled.
    if (!clipboardHasText)
        state.clipIn = false;
    if (referenceMode) {
        state.cut = state.paste = state.remove = state.insert = state.colour = false;
        state.protect = state.unprotect = state.externalEditor = state.clipIn = false;
    }
    if (!boxExists) {
        state.cut = state.copy = state.colour = state.protect = state.unprotect = false;
        state.fileManager = state.externalEditor = false;
    } else if (boxProtected) {
        state.cut = state.paste = state.remove = state.insert = state.colour = false;
        state.protect = state.externalEditor = state.clipIn = false;
    } else {
        state.unprotect = false;
    }
    return state;
}

BoxMenuState BoxOperations::menuState(bool clipboardHasText) const
{
    const std::filesystem::path file = context_.boxFile(current());
    const bool exists = fileExists(file);
    // Protection is asked only of a file that exists.
    return boxMenuState(context_.selection.referenceMode(), exists, exists && isProtected(file), clipboardHasText);
}

void BoxOperations::copy()
{
    // Edits not yet saved belong in the copy.
    if (!context_.selection.reselect())
        return;
    files_.copy(context_.boxFile(current()), context_.transfer.singleBox());
}

void BoxOperations::cut()
{
    if (!context_.selection.reselect())
        return;
    const BoxAddress address = current();
    const std::filesystem::path file = context_.boxFile(address);
    // Only a box safely copied is removed; a protected one is copied and stays.
    if (!files_.copy(file, context_.transfer.singleBox()) || !files_.remove(file))
        return;
    // Reached only when both the copy and the removal succeeded; the cell, panel and editor are
    // then cleared to match the missing file.
    context_.grid.setText(address.column, address.row, {});
    context_.grid.setBackground(address.column, address.row, colours::white);
    context_.selection.setPanelColour(colours::white);
    context_.selection.clearEditor();
}

void BoxOperations::paste()
{
    const std::filesystem::path clip = context_.transfer.singleBox();
    if (!fileExists(clip))
        return;
    // Saves pending edits first, so that leaving the box later cannot write them over
    // the pasted text.
    if (!context_.selection.reselect())
        return;
    const BoxAddress address = current();
    const std::filesystem::path file = context_.boxFile(address);
    // Protection is checked before the overwrite question, so the user is never asked about a box
    // that cannot be written.
    if (isProtected(file)) {
        context_.desktop.showMessage(fileNameText(file) + QStringLiteral(" は保護されているので、箱貼り付けはできません"));
        return;
    }
    if (fileExists(file) && !context_.desktop.askOkCancel(boxHasFile))
        return;
    if (!files_.copy(clip, file)) {
        context_.desktop.showMessage(fileNameText(file) + QStringLiteral(" に書き込めません"), MessageKind::Error);
        return;
    }
    context_.makeRowVisible(address.row);
    // Reselects so the editor shows the pasted box.
    context_.selection.reselect();
    // The row may lie outside the cells the grid holds; then only the file changes.
    if (context_.grid.contains(address.column, address.row)) {
        context_.grid.setBackground(address.column, address.row, pastedBackground);
        context_.grid.setTextColour(address.column, address.row, currentBoxText);
        context_.grid.setWeight(address.column, address.row, 2);
    }
}

void BoxOperations::remove()
{
    if (!context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);
    const BoxAddress address = current();
    const std::filesystem::path file = context_.boxFile(address);
    // An empty box needs no question and no copy, and the boxes below it still move up.
    if (fileExists(file)) {
        if (!context_.desktop.askOkCancel(boxHasFile))
            return;
        // A deleted box can be pasted back, so it is removed only once copied.
        if (!files_.copy(file, context_.transfer.singleBox()) || !files_.discard(file))
            return;
    }
    context_.refresh(address);
    // Working top-down, each existing box moves to the row just above it, which its predecessor
    // has already left or which was empty. Deleting row 3 with boxes at rows 4 and 6 moves 4 to 3
    // and 6 to 5, keeping the gap.
    for (int row = address.row + 1; row <= context_.lastRow(); ++row) {
        const BoxAddress below{address.column, row};
        const std::filesystem::path moving = context_.boxFile(below);
        if (!fileExists(moving))
            continue;
        // A protected box stays put, and so does everything below it; the boxes above it have
        // already moved.
        if (isProtected(moving)) {
            context_.desktop.showMessage(protectedInColumn);
            context_.refresh({address.column, row - 1});
            break;
        }
        files_.rename(moving, context_.boxFile({address.column, row - 1}));
        context_.refresh({address.column, row - 1});
        context_.refresh(below);
    }
    // The editor shows the box that moved up, so that nothing typed next can be saved
    // over it under the old box's name.
    context_.selection.reselect();
}

void BoxOperations::insert()
{
    const BoxAddress address = current();
    // A box in the last row would have nowhere to go, so the whole insert is refused.
    if (fileExists(context_.boxFile({address.column, BoxAddress::rowCount}))) {
        context_.desktop.showMessage(QStringLiteral("999番目の箱あり 処理を中断します"));
        return;
    }
    if (!context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);
    // Working bottom-up, each target row has just been left: with boxes at rows 3 and 4, box 4
    // moves to 5, then box 3 moves to 4.
    for (int row = BoxAddress::rowCount - 1; row >= address.row; --row) {
        const BoxAddress moving{address.column, row};
        const std::filesystem::path file = context_.boxFile(moving);
        if (!fileExists(file))
            continue;
        // The boxes below have already moved down; the protected box and those above it stay.
        if (isProtected(file)) {
            context_.desktop.showMessage(protectedInColumn);
            context_.refresh(moving);
            break;
        }
        files_.rename(file, context_.boxFile({address.column, row + 1}));
        context_.makeRowVisible(row + 1);
        context_.refresh(moving);
        context_.refresh({address.column, row + 1});
    }
    // The current cell is now an empty box (or, after a stop, still its own box).
    context_.selection.reselect();
}

void BoxOperations::protect()
{
    // Edits are saved before the file is protected, and the editor is disabled after it.
    if (!context_.selection.reselect())
        return;
    try {
        protectFile(context_.boxFile(current()));
    } catch (const FileError&) {
        return;
    }
    context_.selection.setEditorEnabled(false);
    context_.selection.reselect();
}

void BoxOperations::unprotect()
{
    // On a FileError the editor and the selection are left as they were.
    try {
        unprotectFile(context_.boxFile(current()));
    } catch (const FileError&) {
        return;
    }
    context_.selection.setEditorEnabled(true);
    context_.selection.reselect();
}

} // namespace zadariv
