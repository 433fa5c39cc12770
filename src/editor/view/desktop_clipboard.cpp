/*
 * Bridges the editor's clipboard and the desktop's: text read becomes box-text bytes, with any
 * characters that cannot be stored reported through the callback, and text written is converted
 * back.
 */
#include "editor/view/desktop_clipboard.h"

#include "store/clipboard_text.h"
#include "store/desktop_services.h"

namespace zadariv {

QString unmappableMessage(const cp932::Encoded& encoded)
{
    return QStringLiteral("シフトJISで表せない文字を「?」に置き換えました: ") + encoded.unmappableText();
}

std::string DesktopTextClipboard::text()
{
    cp932::Encoded encoded = clipboardToBoxText(desktop_.clipboardText());
    if (!encoded.lossless() && report_)
        report_(unmappableMessage(encoded));
    return std::move(encoded.bytes);
}

void DesktopTextClipboard::setText(const std::string& text) { desktop_.setClipboardText(boxTextToClipboard(text)); }

} // namespace zadariv
