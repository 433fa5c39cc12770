#include "ops/column_files.h"

#include "ops/import_notice.h"
#include "store/box_files.h"
#include "store/cp932_codec.h"
#include "store/file_error.h"
#include "store/imported_text.h"

#include <QDir>

namespace zadariv {

namespace {

const QString textFileFilter = QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ (*.txt);;全てのﾌｧｲﾙ (*)");
const QString targetExists = QStringLiteral("入力先に既にファイルがあります\r\n入力処理を中断します");

std::filesystem::path homeFolder()
{
    return std::filesystem::path(QDir::homePath().toStdString());
}

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

void ColumnExport::run()
{
    // Edits not yet saved belong in the export.
    if (!context_.selection.reselect())
        return;
    const std::optional<std::filesystem::path> file =
        context_.desktop.chooseFileToSave(QStringLiteral("1列ﾌｧｲﾙ出力"), homeFolder() / "retu.txt", textFileFilter);
    if (!file || !writeTo(*file))
        return;
    context_.desktop.setClipboardText(pathText(std::filesystem::absolute(*file)));
}

bool ColumnExport::writeTo(const std::filesystem::path& file)
{
    BusyCursor busy(context_.desktop);
    const int column = context_.selection.currentCell().column;
    std::string text = cp932::encode(QStringLiteral("列名：")).bytes + context_.headerText(column) + "\r\n\r\n";
    {
        ProgressReport progress(context_.desktop, QStringLiteral("1列ﾌｧｲﾙ出力"), context_.lastRow());
        for (int row = 1; row <= context_.lastRow(); ++row, progress.step()) {
            const BoxAddress address{column, row};
            const std::filesystem::path box = context_.boxFile(address);
            if (context_.cellEmpty(address) || !fileExists(box))
                continue;
            try {
                text += readFile(box) + "\r\n\r\n";
            } catch (const std::exception&) {
                // A box that cannot be read is left out, as a failed append would be.
            }
        }
    }
    // One write instead of an append per box: the file is whole or not there at all,
    // and a full column costs one flush to the disk rather than 999.
    try {
        writeFileAtomically(file, text);
        return true;
    } catch (const std::exception& error) {
        context_.desktop.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
        return false;
    }
}

void ColumnImport::run()
{
    const std::vector<std::filesystem::path> files =
        context_.desktop.chooseFilesToOpen(QStringLiteral("ﾌｧｲﾙの取り込み"), homeFolder(), textFileFilter);
    if (!files.empty())
        importFiles(files);
}

void ColumnImport::importFiles(const std::vector<std::filesystem::path>& files)
{
    // Edits of the current box are saved first: its cell is the first target.
    if (!context_.selection.reselect())
        return;
    const BoxAddress start = context_.selection.currentCell();
    const int count = static_cast<int>(files.size());
    UnmappableTally tally;
    std::optional<Stop> stop;
    {
        BusyCursor busy(context_.desktop);
        ProgressReport progress(context_.desktop, QStringLiteral("ﾌｧｲﾙの取り込み"), count);
        for (int k = 0; k < count && !stop; ++k, progress.step()) {
            const BoxAddress target{start.column, start.row + k};
            if (target.row > BoxAddress::rowCount)
                stop = Stop{QStringLiteral("999番目の箱より下には入力できません\r\n残りの %1 個のﾌｧｲﾙは取り込みませんでした")
                                .arg(count - k)};
            else
                stop = importInto(target, files[static_cast<std::size_t>(count - k - 1)], tally);
        }
    }
    // The editor shows the box under the grid's cursor, which stayed on the first
    // imported row. Only then is the user told: a message box runs the event loop, in
    // which the window would take the import's writes to the box it still shows for
    // another program's.
    context_.selection.reselect();
    if (stop)
        context_.desktop.showMessage(stop->text, stop->kind);
    if (const QString notice = tally.notice(); !notice.isEmpty())
        context_.desktop.showMessage(notice, MessageKind::Warning);
}

std::optional<ColumnImport::Stop> ColumnImport::importInto(BoxAddress target, const std::filesystem::path& source,
                                                           UnmappableTally& tally)
{
    const std::filesystem::path box = context_.boxFile(target);
    if (std::filesystem::symlink_status(box).type() != std::filesystem::file_type::not_found)
        return Stop{targetExists};
    const std::optional<BoxText> text = readImportedTextFile(source);
    if (!text)
        return Stop{pathText(source.filename()) + QStringLiteral(" はテキストではありません\r\n入力処理を中断します")};
    try {
        writeFileAtomically(box, text->bytes);
    } catch (const std::exception& error) {
        return Stop{QString::fromLocal8Bit(error.what()), MessageKind::Error};
    }
    tally.add(*text);
    context_.makeRowVisible(target.row);
    context_.refresh(target);
    return std::nullopt;
}

} // namespace zadariv
