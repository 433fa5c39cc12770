#pragma once
// Text between the desktop clipboard (Unicode, LF line ends) and box text (code page
// 932 bytes, CR LF line ends).

#include "store/cp932_codec.h"

#include <QString>

#include <string_view>

namespace zadariv {

// LF and CR LF become CR LF (the editor drops a bare LF). Characters code page 932
// cannot hold come out as "?" and are listed in the result for the user.
cp932::Encoded clipboardToBoxText(const QString& text);

// CR LF and a lone CR become LF. Bytes that do not decode show as U+FFFD.
QString boxTextToClipboard(std::string_view bytes);

} // namespace zadariv
