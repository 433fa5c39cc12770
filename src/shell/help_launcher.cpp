/*
 * Opens help pages shipped with the program. Each page is found as program data relative to the
 * program file and then handed to the desktop to open. A missing page, or no program to open it,
 * is shown as a warning instead of failing.
 */
#include "shell/help_launcher.h"

#include "store/data_root.h"
#include "store/program_files.h"

namespace zadariv {

HelpLauncher::HelpLauncher(DesktopServices& desktop, std::filesystem::path programFile)
    : desktop_(desktop), programFile_(std::move(programFile))
{
}

std::optional<std::filesystem::path> HelpLauncher::contents() const
{
    return findProgramDataFile(programFile_, helpIndexName);
}

void HelpLauncher::openContents()
{
    open(helpIndexName);
}

void HelpLauncher::openSupportPage()
{
    // The support page sits in the same folder as the help index.
    open(helpIndexName.parent_path() / "support.html");
}

void HelpLauncher::open(const std::filesystem::path& page)
{
    const std::optional<std::filesystem::path> file = findProgramDataFile(programFile_, page);
    if (!file) {
        desktop_.showMessage(QStringLiteral("ヘルプが見つかりません（%1）").arg(pathText(page)), MessageKind::Warning);
        return;
    }
    if (!desktop_.openFile(*file))
        desktop_.showMessage(QStringLiteral("ヘルプを開くプログラムがありません：%1").arg(pathText(*file)),
                             MessageKind::Warning);
}

} // namespace zadariv
