#pragma once
// Switching the main window to another document box: the chooser with its judgement of
// each folder (BD1), and making a new document box under the data root. The window
// lends what closing and opening do; the rules of which folder may be used live in
// src/shell/document_box_choice.h.

#include "app/browse_for_folder.h"
#include "store/data_root.h"
#include "store/desktop_services.h"

#include <filesystem>
#include <functional>

class QWidget;

namespace zadariv {

class CommandSet;

class DocumentBoxCommands {
public:
    struct Window {
        QWidget& owner;
        DesktopServices& desktop;
        StartFolders folders;
        std::function<std::filesystem::path()> currentFolder;
        // The option that lets the chooser show every folder, not only the data root's.
        std::function<bool()> allFolders;
        // A copy started for viewing writes no settings.
        std::function<bool()> viewingOnly;
        // Saves the open document box as closing does; false when its current box could
        // not be saved (the user has been told and stays on it).
        std::function<bool()> leave;
        // Opens folder as the document box, as at start.
        std::function<void(const std::filesystem::path& folder)> reopen;
    };

    DocumentBoxCommands(CommandSet& commands, Window window);

    // Kmemodir and N15.
    void choose();
    // K1.
    void create();
    TSHBrowseForFolderEx& chooser() { return chooser_; }

private:
    void judge(OkButton& ok, QString& status, const QString& path);
    // Makes folder the document box: zadariv.ini names it (unless only viewing), then
    // the window opens it.
    void open(const std::filesystem::path& folder);

    Window window_;
    TSHBrowseForFolderEx chooser_;
    std::filesystem::path candidate_;
};

} // namespace zadariv
