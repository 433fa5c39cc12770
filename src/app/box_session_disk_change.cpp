// The current box changed on disk by another program while it is shown.
#include "app/box_session.h"

namespace zadariv {

namespace {

QString boxName(const std::filesystem::path& file)
{
    return QStringLiteral("箱 ") + QString::fromStdString(file.filename().string());
}

} // namespace

QString BoxSession::noticeDiskChange()
{
    if (!currentBox_ || suppressed_)
        return {};
    const std::filesystem::path file = *currentBox_;
    switch (guard_.state()) {
    case DiskState::AsLoaded:
        return {};
    case DiskState::Deleted:
        // The text in the editor is now the only copy: leaving the box writes it again.
        guard_.remember(file);
        writeBack_ = editorEnabled_;
        return boxName(file) + QStringLiteral(" は他のプログラムで削除されました。編集中の内容は箱を離れるときに書き戻します。");
    case DiskState::Changed:
        break;
    }
    if (editor_.Edited() && editorEnabled_)
        return boxName(file) + QStringLiteral(" は他のプログラムで変更されました。保存するときに確認します。");

    const int row = editor_.caret().row;
    const BoxAddress address = addressOfFileName(file);
    guard_.remember(file);
    if (address.isBox() && grid_.contains(address.column, address.row)) {
        loadCurrentBox(address.column, address.row, false);
    } else {
        try {
            editor_.LoadFromFile(file, kBoxLoadMode);
        } catch (const std::exception&) {
            return {};
        }
    }
    editor_.placeCaret({0, row});
    return boxName(file) + QStringLiteral(" は他のプログラムで変更されたので、読み込み直しました。");
}

} // namespace zadariv
