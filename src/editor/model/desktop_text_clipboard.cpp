/*
 * Bridges the editor's clipboard to the desktop. text() converts the desktop's text to code page
 * 932 bytes and warns the user which characters became "?"; setText converts box text back.
 */
#include "editor/model/desktop_text_clipboard.h"

#include "store/clipboard_text.h"

namespace zadariv {

std::string DesktopTextClipboard::text()
{
    cp932::Encoded encoded = clipboardToBoxText(desktop_.clipboardText());
    if (!encoded.lossless())
        desktop_.showMessage(QStringLiteral("次の文字はシフトJISで表せないため「?」に置き換えました：") +
                                 encoded.unmappableText(),
                             MessageKind::Warning);
    return std::move(encoded.bytes);
}

void DesktopTextClipboard::setText(const std::string& text) { desktop_.setClipboardText(boxTextToClipboard(text)); }

} // namespace zadariv
