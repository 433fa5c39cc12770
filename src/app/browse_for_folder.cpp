/*
 * Shows a modal folder chooser over a file-system model, filtered through a proxy that drops
 * hidden folders, and lets the owner judge each selection. Execute turns the special-folder
 * settings or manual names into an initial folder and a root, and builds a FolderBrowserDialog on
 * that root. It wires the dialog's selectionChanged signal to its own handler, then initialize
 * selects the initial folder and place positions the window before the modal run. Each change of
 * selection goes through onSelectionChanged_ and then showStatus, which sets the status line and
 * the OK button. dialog_ points at the dialog only while Execute runs, and an accepted dialog's
 * path and display name are copied out at the end.
 */
#include "app/browse_for_folder.h"

#include "store/desktop_services.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace zadariv {

namespace {

// Leaves out hidden folders, except those the user must pass to reach a kept path.
class HiddenFolderFilter : public QSortFilterProxyModel {
public:
    // Kept paths are cleaned once here so that a trailing slash or a doubled separator in one does
    // not stop it matching a folder's path in filterAcceptsRow.
    HiddenFolderFilter(QStringList keep, QObject* parent) : QSortFilterProxyModel(parent), keep_(std::move(keep))
    {
        for (QString& path : keep_)
            path = QDir::cleanPath(path);
    }

protected:
    // A name without a leading dot always passes; a dot-named folder passes only if it is a kept
    // path or an ancestor of one. Example with keep /home/u/.local/share/box: /home/u/.local
    // passes because the kept path starts with /home/u/.local/, while /home/u/.cache is dropped.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // The cast relies on the constructor below setting a QFileSystemModel as this proxy's
        // source.
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex index = files->index(row, 0, parent);
        if (!files->fileName(index).startsWith(QLatin1Char('.')))
            return true;
        const QString path = files->filePath(index);
        for (const QString& kept : keep_)
            if (kept == path || kept.startsWith(path + QLatin1Char('/')))
                return true;
        return false;
    }

private:
    QStringList keep_;
};

QString home()
{
    return QDir::homePath();
}

QString standardFolder(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    // An empty writable location falls back to the home folder, so every special folder resolves
    // to some path.
    return path.isEmpty() ? home() : path;
}

// The folders in the order of both enumerations, the manual entry standing for the top.
QString specialFolderAt(int index)
{
    // The cases follow the numbering that TSelectFolder and TRootFolder share: 0 desktop, 1
    // manual, 2 drives, 3 desktop folder, 5 programs, 8 start menu, 9 startup, 10 templates.
    // Indices 4, 6 and 7 take the default.
    switch (index) {
    case 0: // the top of the desktop
    case 1: // a manual name that does not resolve
    case 2: // the computer's drives, which hang below the root on this desktop
        return QDir::rootPath();
    case 3:
        return standardFolder(QStandardPaths::DesktopLocation);
    case 5: // programs
    case 8: // the start menu
        return standardFolder(QStandardPaths::ApplicationsLocation);
    case 9: // started with the session
        // Startup maps to an autostart folder under the configuration location, for example
        // ~/.config/autostart.
        return QDir(standardFolder(QStandardPaths::ConfigLocation)).filePath(QStringLiteral("autostart"));
    case 10:
        return standardFolder(QStandardPaths::TemplatesLocation);
    default: // favourites, recent files and send-to have no folder of their own here
        return home();
    }
}

QString resolveFolder(int special, bool manual, const QString& name)
{
    // A manual name wins only when it names an existing folder. When it is empty or not a folder,
    // the special index decides, and index 1 then falls back to the file system's root.
    if (manual && !name.isEmpty() && QFileInfo(name).isDir())
        return QDir::cleanPath(name);
    return specialFolderAt(special);
}

} // namespace

FolderBrowserDialog::FolderBrowserDialog(const QString& root, const QStringList& keepVisible, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("フォルダの選択"));
    model_ = new QFileSystemModel(this);
    // Folders only, hidden ones included, so that HiddenFolderFilter rather than the model decides
    // which dot-named folders appear.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    model_->setReadOnly(true);
    // The model loads the root's entries asynchronously; the directoryLoaded handler below reacts
    // as they arrive.
    model_->setRootPath(root);
    filter_ = new HiddenFolderFilter(keepVisible, this);
    filter_->setSourceModel(model_);
    filter_->setSortLocaleAware(true);
    filter_->sort(0);

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setWordWrap(true);
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("tree"));
    tree_->setModel(filter_);
    // The tree's top is the root itself, so its subfolders form the first level.
    tree_->setRootIndex(filter_->mapFromSource(model_->index(root)));
    tree_->setHeaderHidden(true);
    // Every column after the name column is hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    // A long path must not widen the dialog past the screen; the tip shows it whole.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK starts disabled and is turned on only when showStatus receives OkButton::Enable.
    okButton()->setEnabled(false);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(tree_, 1);
    layout->addWidget(status_);
    layout->addWidget(buttons_);
    resize(400, 440);

    // A folder's entries arrive while the tree shows: once those above the selection
    // are in, the selection is brought into view again where they pushed it.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
        const QString selected = selectedPath();
        // The loaded folder must be a proper ancestor of the selection. With /a/b loaded,
        // selection /a/b/c scrolls and /a/bc does not, because its next character is not a slash.
        // A root ending in a slash, such as /, matches directly.
        if (!selected.isEmpty() && selected.startsWith(folder)
            && (folder.endsWith(QLatin1Char('/')) || selected.mid(folder.size(), 1) == u"/"))
            tree_->scrollTo(tree_->currentIndex());
    });
    // Every change of the current index, including the one selectFolder makes, reaches the owner
    // through selectionChanged.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { emit selectionChanged(selectedPath()); });
    tree_->setFocus();
}

void FolderBrowserDialog::setCaption(const QString& caption)
{
    caption_->setText(caption);
    caption_->setVisible(!caption.isEmpty());
    // An empty caption hides the caption line and restores the default title.
    setWindowTitle(caption.isEmpty() ? QStringLiteral("フォルダの選択") : caption);
}

void FolderBrowserDialog::setStatusText(const QString& text)
{
    status_->setText(text);
    status_->setToolTip(text);
}

QString FolderBrowserDialog::statusText() const
{
    return status_->text();
}

void FolderBrowserDialog::setStatusLineShown(bool shown)
{
    status_->setVisible(shown);
}

void FolderBrowserDialog::setOkEnabled(bool enabled)
{
    okButton()->setEnabled(enabled);
}

QPushButton* FolderBrowserDialog::okButton() const
{
    return buttons_->button(QDialogButtonBox::Ok);
}

bool FolderBrowserDialog::selectFolder(const QString& path)
{
    // An invalid proxy index means the path is outside the model or hidden by the filter.
    const QModelIndex index = filter_->mapFromSource(model_->index(QDir::cleanPath(path)));
    if (!index.isValid())
        return false;
    // Only folders below the tree's top can be shown.
    QModelIndex above = index.parent();
    // The walk climbs from the parent until it reaches the tree's root index or runs past the top.
    // A path beside or above the root ends invalid and is refused. The root itself is refused too,
    // because the walk starts at its parent.
    while (above.isValid() && above != tree_->rootIndex())
        above = above.parent();
    if (above != tree_->rootIndex())
        return false;
    // Each branch between the root and the folder is expanded so that the selected row can be
    // shown.
    for (QModelIndex parent = index.parent(); parent.isValid() && parent != tree_->rootIndex();
         parent = parent.parent())
        tree_->expand(parent);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    return true;
}

QString FolderBrowserDialog::selectedPath() const
{
    const QModelIndex index = tree_->currentIndex();
    // Tree indices belong to the proxy, so they are mapped back to the source before the model is
    // asked for the path.
    return index.isValid() ? model_->filePath(filter_->mapToSource(index)) : QString();
}

QString FolderBrowserDialog::selectedDisplayName() const
{
    const QModelIndex index = tree_->currentIndex();
    return index.isValid() ? model_->fileName(filter_->mapToSource(index)) : QString();
}

TSHBrowseForFolderEx::TSHBrowseForFolderEx(DesktopServices& desktop, QWidget* owner)
    : desktop_(desktop), owner_(owner)
{
}

// Both overloads share specialFolderAt because the two enumerations number their folders alike.
QString TSHBrowseForFolderEx::specialFolderPath(TSelectFolder folder)
{
    return specialFolderAt(folder);
}

QString TSHBrowseForFolderEx::specialFolderPath(TRootFolder folder)
{
    return specialFolderAt(folder);
}

bool TSHBrowseForFolderEx::Execute()
{
    // The results are cleared first so that a cancelled or failed run leaves them empty.
    selectedPath_.clear();
    displayName_.clear();
    const QString initial = resolveFolder(selectFolder_, selectFolder_ == sfManual, selectFolderName_);
    const QString root = resolveFolder(rootFolder_, rootFolder_ == rfManual, rootFolderName_);
    // A root that does not exist as a folder, such as a standard location not yet created on disk,
    // ends the run before any dialog is made.
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return false;

    FolderBrowserDialog dialog(root, keepVisible_, owner_);
    dialog.setObjectName(objectName());
    dialog.setCaption(caption_);
    // The status line is shown when either of the two status options is set.
    dialog.setStatusLineShown(options_ & (sboStatusText | sboStatusTextAndShowPath));
    // The lambda captures the dialog on the stack. The connection goes away with the dialog, its
    // sender, when Execute returns.
    connect(&dialog, &FolderBrowserDialog::selectionChanged, this,
            [this, &dialog](const QString& path) { selectionChanged(dialog, path); });
    // dialog_ is reset after the modal run, before the stack dialog is destroyed.
    dialog_ = &dialog;
    // initialize runs before the dialog is shown, so the first judgement and the placement are
    // already in place when it appears.
    initialize(dialog, initial);
    desktop_.runModal([&dialog] { dialog.exec(); });
    dialog_ = nullptr;
    // After the modal run the owner is raised and activated again.
    if (owner_) {
        owner_->raise();
        owner_->activateWindow();
    }
    if (dialog.result() != QDialog::Accepted)
        return false;
    selectedPath_ = dialog.selectedPath();
    displayName_ = dialog.selectedDisplayName();
    // An accepted dialog with nothing selected still counts as no choice.
    return !selectedPath_.isEmpty();
}

void TSHBrowseForFolderEx::initialize(FolderBrowserDialog& dialog, const QString& initial)
{
    // Selecting reports the change, which judges the selection.
    if (!dialog.selectFolder(initial))
        showStatus(dialog, OkButton::Leave, QString());
    // place reads the dialog's frame size before exec has shown it.
    place(dialog);
}

void TSHBrowseForFolderEx::place(FolderBrowserDialog& dialog) const
{
    // Centred style centres horizontally and sets the top a third of the way down. On a 1920x1080
    // area, a 400x440 dialog moves to (760, 213).
    if (showStyle_ == ssCenterScreen) {
        const QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QSize size = dialog.frameGeometry().size();
        dialog.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 3);
    } else if (showStyle_ == ssClient && owner_ && owner_->isWindow()) {
        QPoint client = owner_->mapToGlobal(QPoint(0, 0));
        if (const auto* window = qobject_cast<const QMainWindow*>(owner_); window && window->menuWidget())
            client.ry() += window->menuWidget()->height();
        dialog.move(client);
    }
}

void TSHBrowseForFolderEx::selectionChanged(FolderBrowserDialog& dialog, const QString& path)
{
    // The handler may change ok and status. Without a handler, the OK button keeps its state and
    // the status line is cleared.
    OkButton ok = OkButton::Leave;
    QString status;
    if (onSelectionChanged_)
        onSelectionChanged_(dialog, ok, status, path);
    // Every folder of the tree has a path; nothing selected is the one item without.
    if (path.isEmpty() && (options_ & sboReturnOnlyFSDirs))
        ok = OkButton::Disable;
    showStatus(dialog, ok, status);
}

void TSHBrowseForFolderEx::showStatus(FolderBrowserDialog& dialog, OkButton ok, QString status) const
{
    // The selected path replaces any status text the handler gave.
    if (options_ & sboStatusTextAndShowPath)
        status = dialog.selectedPath();
    dialog.setStatusText(status);
    // Leave keeps the OK button as it was.
    if (ok == OkButton::Enable)
        dialog.setOkEnabled(true);
    else if (ok == OkButton::Disable)
        dialog.setOkEnabled(false);
}

} // namespace zadariv
