#include "app/document_box_commands.h"

#include "app/command_set.h"
#include "shell/document_box_choice.h"
#include "store/file_error.h"
#include "store/ini_file.h"
#include "store/settings.h"

#include <QFile>

namespace zadariv {

DocumentBoxCommands::DocumentBoxCommands(CommandSet& commands, Window window)
    : window_(std::move(window)), chooser_(window_.desktop, &window_.owner)
{
    chooser_.setObjectName(QStringLiteral("BD1"));
    chooser_.setSelectFolder(TSHBrowseForFolderEx::sfManual);
    chooser_.setRootFolder(TSHBrowseForFolderEx::rfManual);
    chooser_.setCaption(QStringLiteral("綴箱選択"));
    chooser_.setOptions(TSHBrowseForFolderEx::sboReturnOnlyFSDirs | TSHBrowseForFolderEx::sboStatusText);
    chooser_.setOnSelectionChanged(
        [this](FolderBrowserDialog&, OkButton& ok, QString& status, const QString& path) { judge(ok, status, path); });

    commands.setHandler(QStringLiteral("chooseDocumentBox"), [this](int) { choose(); });
    commands.setHandler(QStringLiteral("createDocumentBox"), [this](int) { create(); });
}

void DocumentBoxCommands::judge(OkButton& ok, QString& status, const QString& path)
{
    const FolderVerdict verdict =
        judgeDocumentBoxFolder(QFile::encodeName(path).toStdString(),
                               {window_.folders.dataRoot, window_.folders.workFolder, window_.currentFolder()});
    ok = verdict.ok;
    status = verdict.status;
    if (verdict.ok == OkButton::Enable)
        candidate_ = verdict.candidate;
}

void DocumentBoxCommands::choose()
{
    // Without the option the tree shows the data root's folders only.
    chooser_.setRootFolderName(window_.allFolders() ? QString() : pathText(window_.folders.dataRoot));
    // The data root usually lies in a hidden folder; the way to it and to the open
    // document box stays visible.
    chooser_.setKeepVisible({pathText(window_.folders.dataRoot), pathText(window_.currentFolder())});
    // The tree starts on the open document box, which cannot be confirmed: without a
    // selection the tree would hand its first folder to the keyboard, and Enter would
    // make that one the document box.
    chooser_.setSelectFolderName(pathText(window_.currentFolder()));
    candidate_.clear();
    if (!chooser_.Execute() || candidate_.empty())
        return;
    if (!window_.leave())
        return;
    open(candidate_);
}

void DocumentBoxCommands::create()
{
    const std::optional<QString> name = window_.desktop.inputText(
        QStringLiteral("綴箱作成"), QStringLiteral("新しく作る綴箱の名前を入力してください"), QString());
    if (!name || name->isEmpty())
        return;
    const std::filesystem::path& dataRoot = window_.folders.dataRoot;
    switch (checkNewDocumentBoxName(dataRoot, *name)) {
    case NewBoxRefusal::Exists:
        window_.desktop.showMessage(existingBoxMessage);
        return;
    case NewBoxRefusal::Unusable:
        window_.desktop.showMessage(cannotCreateMessage, MessageKind::Warning);
        return;
    case NewBoxRefusal::None:
        break;
    }
    // Saved before the folder is made, so that a box that cannot be saved leaves
    // nothing behind.
    if (!window_.leave())
        return;
    const std::optional<std::filesystem::path> folder = createDocumentBoxFolder(dataRoot, *name);
    if (!folder) {
        window_.desktop.showMessage(cannotCreateMessage, MessageKind::Warning);
        return;
    }
    open(*folder);
}

void DocumentBoxCommands::open(const std::filesystem::path& folder)
{
    if (!window_.viewingOnly()) {
        try {
            IniFile ini(window_.folders.dataRoot / settingsFileName);
            writeMemoPath(ini, folder);
        } catch (const FileError& error) {
            // The open document box stays, saved, as it was.
            window_.desktop.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
            return;
        }
    }
    window_.reopen(folder);
}

} // namespace zadariv
