#pragma once
// The help that ships with the program: an HTML book opened in the desktop's browser,
// which works offline and follows the desktop's own reader settings.

#include "store/desktop_services.h"

#include <filesystem>
#include <optional>

namespace zadariv {

class HelpLauncher {
public:
    HelpLauncher(DesktopServices& desktop, std::filesystem::path programFile);

    // The help's start page, where this copy of the program finds it.
    std::optional<std::filesystem::path> contents() const;

    // Helpmenu: the start page.
    void openContents();
    // KH2: the help's page on getting support (the program has no web site to send
    // the user to).
    void openSupportPage();

private:
    void open(const std::filesystem::path& page);

    DesktopServices& desktop_;
    std::filesystem::path programFile_;
};

} // namespace zadariv
