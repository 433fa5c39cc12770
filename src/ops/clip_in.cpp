/*
 * Appends the clipboard text, converted to the box encoding, to the current box under a time stamp
 * line. Returns the converted text, or nothing when it stopped.
 */
#include "ops/clip_in.h"

#include "store/box_files.h"
#include "store/clipboard_text.h"
#include "store/file_error.h"

namespace zadariv {

std::optional<cp932::Encoded> ClipIn::run(const QDateTime& now)
{
    SelectionHost& selection = context_.selection;
    if (selection.referenceMode())
        return std::nullopt;
    const QString clipboard = context_.desktop.clipboardText();
    if (clipboard.isEmpty()) {
        context_.desktop.showMessage(QStringLiteral("クリップボードにテキストを入れてください"), MessageKind::Warning);
        return std::nullopt;
    }
    context_.desktop.beep();
    // Saves pending edits first, so they cannot later be written over the appended text; the
    // reselect after the append reloads the box.
    if (!selection.reselect())
        return std::nullopt;

    const std::filesystem::path box = context_.boxFile(selection.currentCell());
    cp932::Encoded text = clipboardToBoxText(clipboard);
    try {
        appendStamped(box, text.bytes, formats_.stampLine(now));
    } catch (const FileError& error) {
        // A protected box gets its own message; any other failure shows the error text.
        if (isProtected(box))
            context_.desktop.showMessage(fileNameText(box)
                                             + QStringLiteral(" が保護されているので、ｸﾘｯﾌﾟ貼り込みはできません"));
        else
            context_.desktop.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
        return std::nullopt;
    }
    selection.reselect();
    return text;
}

} // namespace zadariv
