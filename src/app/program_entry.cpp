/*
 * Turns the command line and the program's own path into a ProgramStart before any window exists.
 * prepare parses the arguments, takes the instance lock when the command line asks for one,
 * prepares the start folders and looks for the load sound. start() is complete only after prepare
 * returned true.
 */
#include "app/program_entry.h"

#include <QCoreApplication>

#include "store/program_files.h"

namespace zadariv {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("zadariv"));
}

ProgramEntry::ProgramEntry(std::vector<std::string> arguments, std::filesystem::path programFile,
                           DesktopServices& desktop, QString lockFolder)
    : arguments_(std::move(arguments)), programFile_(std::move(programFile)), desktop_(desktop),
      lockFolder_(std::move(lockFolder))
{
}

bool ProgramEntry::prepare()
{
    start_.commandLine = parseCommandLine(arguments_);
    // The lock lives in lock_ for as long as this object does. A second start with the same
    // instance name finds it taken and ends after a warning.
    if (start_.commandLine.singleInstance) {
        const QString name = instanceName(programFile_);
        if (lockFolder_.isEmpty())
            lock_.emplace(name);
        else
            lock_.emplace(name, lockFolder_);
        if (!lock_->tryLock()) {
            desktop_.showMessage(QStringLiteral("既に起動済みです"), MessageKind::Warning);
            return false;
        }
    }

    start_.homeDataRoot = defaultDataRoot(programFile_.parent_path());
    const StartResult started = prepareStartFolders(start_.commandLine, start_.homeDataRoot);
    if (!started.folders) {
        desktop_.showMessage(started.error, MessageKind::Error);
        return false;
    }
    // A warning is shown but does not stop the start.
    if (!started.warning.isEmpty())
        desktop_.showMessage(started.warning, MessageKind::Warning);
    start_.folders = *started.folders;

    // For a program file named zadariv this looks for zadariv.wav, since replace_extension also
    // adds an extension where there was none.
    std::filesystem::path soundName = programFile_.filename();
    soundName.replace_extension(".wav");
    start_.loadSound = findProgramDataFile(programFile_, soundName);
    return true;
}

} // namespace zadariv
