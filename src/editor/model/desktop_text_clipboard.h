#pragma once
// The editor's clipboard on the desktop's: box text converted to and from Unicode with
// the desktop's line ends. A character code page 932 cannot hold arrives as "?" and the
// user is told which ones.

#include "editor/model/text_clipboard.h"
#include "store/desktop_services.h"

namespace zadariv {

class DesktopTextClipboard : public TextClipboard {
public:
    explicit DesktopTextClipboard(DesktopServices& desktop) : desktop_(desktop) {}
    std::string text() override;
    void setText(const std::string& text) override;

private:
    DesktopServices& desktop_;
};

} // namespace zadariv
