#pragma once
// What happens before the main window exists: the command line, the single-instance
// lock of a start without arguments, and the folders of the data root.

#include "app/instance_lock.h"
#include "store/data_root.h"
#include "store/desktop_services.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zadariv {

struct ProgramStart {
    CommandLine commandLine;
    StartFolders folders;
    // The data root of a start without a folder (the program's own folder in portable
    // use): its zadariv.ini, if any, gives the window placement, whichever data root
    // this run uses.
    std::filesystem::path homeDataRoot;
    // `<program>.wav` beside the program or in its installed data folder, played at
    // every box load when it exists.
    std::optional<std::filesystem::path> loadSound;
};

// Names the application to the desktop. No display name is set: the platform would add
// it to every window title ("綴箱 - …/memo/ — 綴箱"), where the title is the window's own.
void nameApplication();

class ProgramEntry {
public:
    // lockFolder: where instance locks live (empty: the user's runtime folder).
    ProgramEntry(std::vector<std::string> arguments, std::filesystem::path programFile, DesktopServices& desktop,
                 QString lockFolder = {});

    // Takes the lock and prepares the folders. False, after telling the user why, when
    // the program must end before any window is built.
    bool prepare();
    const ProgramStart& start() const { return start_; }

private:
    std::vector<std::string> arguments_;
    std::filesystem::path programFile_;
    DesktopServices& desktop_;
    QString lockFolder_;
    std::optional<InstanceLock> lock_; // held for the whole run
    ProgramStart start_;
};

} // namespace zadariv
