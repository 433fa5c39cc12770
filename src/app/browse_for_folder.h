#pragma once
// A folder chooser that lets its owner judge every selection while it is open: a tree
// of folders, a line above it, a status line below it and an OK button the judgement
// enables or disables. TSHBrowseForFolderEx is the component the window keeps and
// configures; FolderBrowserDialog is the window it shows on each run.

#include "shell/document_box_choice.h"

#include <QDialog>
#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;

namespace zadariv {

class DesktopServices;

class FolderBrowserDialog : public QDialog {
    Q_OBJECT
public:
    // root: the folder whose subfolders make the tree's top level. Hidden folders are
    // left out except those on the way to a path in keepVisible (the data root lives in
    // one).
    FolderBrowserDialog(const QString& root, const QStringList& keepVisible, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    // An empty text clears the line.
    void setStatusText(const QString& text);
    QString statusText() const;
    void setStatusLineShown(bool shown);
    void setOkEnabled(bool enabled);
    QPushButton* okButton() const;
    QTreeView* tree() const { return tree_; }

    // Selects the folder in the tree, opening the branches above it; false when it does
    // not lie in the tree.
    bool selectFolder(const QString& path);
    // The selection's file-system path and its display name (empty: nothing selected).
    QString selectedPath() const;
    QString selectedDisplayName() const;

signals:
    void selectionChanged(const QString& path);

private:
    QFileSystemModel* model_ = nullptr;
    QSortFilterProxyModel* filter_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* status_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

class TSHBrowseForFolderEx : public QObject {
    Q_OBJECT
public:
    enum TSelectFolder {
        sfDesktop, sfManual, sfDrives, sfDesktopDir, sfFavorites, sfPrograms,
        sfRecent, sfSendTo, sfStartMenu, sfStartup, sfTemplates
    };
    enum TRootFolder {
        rfDesktop, rfManual, rfDrives, rfDesktopDir, rfFavorites, rfPrograms,
        rfRecent, rfSendTo, rfStartMenu, rfStartup, rfTemplates
    };
    enum TShowStyle { ssNone, ssCenterScreen, ssClient };
    // The first two steer browsing of network domains, which a file tree does not have:
    // they are kept so that a stored option set means the same, and change nothing.
    enum TSHBrowseOption {
        sboDontGoBelowDomain = 0x1,
        sboReturnFSAncestors = 0x2,
        sboReturnOnlyFSDirs = 0x4,
        sboStatusTextAndShowPath = 0x8,
        sboStatusText = 0x10,
    };
    Q_DECLARE_FLAGS(TSHBrowseOptions, TSHBrowseOption)

    // Called on every change of selection with the dialog, the OK state and status text
    // to set, and the selection's file-system path (empty when it has none).
    using SelectionChanged = std::function<void(FolderBrowserDialog& dialog, OkButton& ok, QString& status,
                                                const QString& path)>;

    // owner: the window the dialog belongs to and is placed on.
    TSHBrowseForFolderEx(DesktopServices& desktop, QWidget* owner);

    TSelectFolder selectFolder() const { return selectFolder_; }
    void setSelectFolder(TSelectFolder value) { selectFolder_ = value; }
    const QString& selectFolderName() const { return selectFolderName_; }
    void setSelectFolderName(const QString& value) { selectFolderName_ = value; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& value) { caption_ = value; }
    TSHBrowseOptions options() const { return options_; }
    void setOptions(TSHBrowseOptions value) { options_ = value; }
    void setOnSelectionChanged(SelectionChanged handler) { onSelectionChanged_ = std::move(handler); }
    TRootFolder rootFolder() const { return rootFolder_; }
    void setRootFolder(TRootFolder value) { rootFolder_ = value; }
    const QString& rootFolderName() const { return rootFolderName_; }
    void setRootFolderName(const QString& value) { rootFolderName_ = value; }
    TShowStyle showStyle() const { return showStyle_; }
    void setShowStyle(TShowStyle value) { showStyle_ = value; }
    // Hidden folders on the way to these paths stay in the tree.
    void setKeepVisible(const QStringList& paths) { keepVisible_ = paths; }

    // Runs the dialog modally; true when the user chose a folder.
    bool Execute();
    // After a successful run: the chosen folder's path (empty if it has none) and its
    // display name.
    const QString& selectedPath() const { return selectedPath_; }
    const QString& displayName() const { return displayName_; }
    // The dialog while Execute runs, else null.
    FolderBrowserDialog* dialog() const { return dialog_; }

    // Where the special folders lie on this desktop: the file system's root stands for
    // the top of the desktop and for the computer's drives, the XDG user folders and
    // the home folder for the rest.
    static QString specialFolderPath(TSelectFolder folder);
    static QString specialFolderPath(TRootFolder folder);

private:
    void initialize(FolderBrowserDialog& dialog, const QString& initial);
    void place(FolderBrowserDialog& dialog) const;
    void selectionChanged(FolderBrowserDialog& dialog, const QString& path);
    void showStatus(FolderBrowserDialog& dialog, OkButton ok, QString status) const;

    DesktopServices& desktop_;
    QWidget* owner_;
    TSelectFolder selectFolder_ = sfDrives;
    QString selectFolderName_;
    QString caption_;
    TSHBrowseOptions options_ = sboReturnOnlyFSDirs;
    SelectionChanged onSelectionChanged_;
    TRootFolder rootFolder_ = rfDesktop;
    QString rootFolderName_;
    TShowStyle showStyle_ = ssClient;
    QStringList keepVisible_;

    QString selectedPath_;
    QString displayName_;
    FolderBrowserDialog* dialog_ = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TSHBrowseForFolderEx::TSHBrowseOptions)

} // namespace zadariv
