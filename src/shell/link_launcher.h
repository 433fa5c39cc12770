#pragma once
// Opens what a selected text names. Box text is untrusted (anything may have been pasted
// into a note), so nothing here ever runs a program: addresses go to the desktop as URLs,
// a local file opens with its default application unless it is a program, a script or a
// desktop entry, and a box reference only reaches a box of the open document box.

#include "shell/link_rules.h"
#include "store/desktop_services.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace zadariv {

class LinkLauncher {
public:
    // jumpToBox selects a box in the grid as a jump does (the box left becomes the
    // previous box); false when the grid did not get there.
    using BoxJump = std::function<bool(BoxAddress)>;

    LinkLauncher(DesktopServices& desktop, BoxJump jumpToBox);

    void setDocumentBoxFolder(const std::filesystem::path& folder) { folder_ = folder; }

    // text: code page 932 bytes, as selected in a box.
    void launch(std::string_view text);

private:
    void openUrl(const std::string& address);
    void openLocalFile(const std::filesystem::path& file);
    void openBox(const links::LaunchTarget& target);

    DesktopServices& desktop_;
    BoxJump jumpToBox_;
    std::filesystem::path folder_;
};

// Why a local file must not be handed to the desktop, or empty when it may: the default
// application of a program, a script or a desktop entry is to run it.
QString refusalToOpen(const std::filesystem::path& file);

} // namespace zadariv
