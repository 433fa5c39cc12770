#include "ops/drop_import.h"

#include "ops/import_notice.h"
#include "store/box_files.h"
#include "store/cp932_codec.h"
#include "store/file_names.h"
#include "store/imported_text.h"

#include <QDateTime>

namespace zadariv {

namespace {

const QString notText = QStringLiteral("ドロップしたファイルはテキストではありません\r\n処理を中断します");
const QString overwriteOrAppend =
    QStringLiteral("既にファイルは存在しています 上書きしますか？\r\n上書き(Yes)/追記(No)/中止(Can)?");

} // namespace

void DropImport::drop(const std::filesystem::path& file, DropPlace place)
{
    if (fromDocumentBox(file))
        return;
    host_.raiseWindow();
    if (place == DropPlace::Grid)
        dropOnGrid(file);
    else
        dropOnEditor(file);
}

bool DropImport::fromDocumentBox(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::equivalent(file.parent_path(), context_.folder, error))
        return false;
    const std::string name = file.filename().string();
    const BoxAddress address = addressOfName(name);
    if (address.isBox() && equalsIgnoringCase(name, boxFileName(address))) {
        context_.makeRowVisible(address.row);
        host_.selectBox(address);
        context_.refresh(address);
        return true;
    }
    // A text file that is no box (a note someone put there) comes in as from anywhere
    // else; control.ini, index.htm and the like are no import.
    return !equalsIgnoringCase(file.extension().string(), ".txt");
}

void DropImport::dropOnGrid(const std::filesystem::path& file)
{
    const std::optional<BoxText> text = readImportedTextFile(file);
    if (!text) {
        context_.desktop.showMessage(notText);
        return;
    }
    // Pending edits are saved first: a box typed into but not yet saved exists after
    // this, and is asked about instead of being replaced.
    if (!context_.selection.reselect())
        return;
    const std::filesystem::path box = context_.boxFile(context_.selection.currentCell());
    if (isProtected(box)) {
        context_.desktop.showMessage(fileNameText(box) + QStringLiteral(" は保護されているので、取り込めません"));
        return;
    }
    try {
        if (!fileExists(box)) {
            writeFileAtomically(box, text->bytes);
        } else {
            switch (context_.desktop.askYesNoCancel(overwriteOrAppend)) {
            case Answer::Yes:
                writeFileAtomically(box, text->bytes);
                break;
            case Answer::No:
                appendStamped(box, text->bytes, formats_.stampLine(QDateTime::currentDateTime()));
                break;
            case Answer::Cancel:
                return;
            }
        }
    } catch (const std::exception& error) {
        context_.desktop.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
        return;
    }
    // The editor, the cell and the status bar show the box as it is now on disk.
    context_.selection.reselect();
    UnmappableTally tally;
    tally.add(*text);
    tell(tally.notice());
}

void DropImport::dropOnEditor(const std::filesystem::path& file)
{
    host_.focusEditor();
    UnmappableTally tally;
    if (const std::optional<BoxText> text = readImportedTextFile(file)) {
        if (host_.insertAtCaret(text->bytes))
            tally.add(*text);
    } else {
        // Its address instead, and the path on the clipboard for pasting elsewhere.
        const std::filesystem::path path = std::filesystem::absolute(file);
        const cp932::Encoded encoded = cp932::encodePath(path);
        BoxText address{"file://" + encoded.bytes, TextEncoding::Utf8, encoded.unmappable.size(),
                        encoded.unmappableText().toStdString()};
        if (host_.insertAtCaret(address.bytes))
            tally.add(address);
        context_.desktop.setClipboardText(QString::fromStdString(path.string()));
    }
    tell(tally.notice());
}

void DropImport::tell(const QString& notice)
{
    if (!notice.isEmpty())
        context_.desktop.showMessage(notice, MessageKind::Warning);
}

} // namespace zadariv
