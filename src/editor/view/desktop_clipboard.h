#pragma once
// The editor's clipboard on the desktop's: box text in, Unicode with LF line ends out.

#include "editor/model/text_clipboard.h"
#include "store/cp932_codec.h"

#include <QString>

#include <functional>

namespace zadariv {

class DesktopServices;

// What the user is told when typed, committed or pasted text held characters that
// code page 932 cannot store.
QString unmappableMessage(const cp932::Encoded& encoded);

class DesktopTextClipboard : public TextClipboard {
public:
    DesktopTextClipboard(DesktopServices& desktop, std::function<void(const QString&)> report)
        : desktop_(desktop), report_(std::move(report))
    {
    }
    std::string text() override;
    void setText(const std::string& text) override;

private:
    DesktopServices& desktop_;
    std::function<void(const QString&)> report_;
};

} // namespace zadariv
