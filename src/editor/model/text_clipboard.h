#pragma once
// The clipboard as the editor sees it: box text, code page 932 bytes with CR LF line
// ends. The adapter to the desktop's Unicode clipboard lives outside the model.

#include <string>

namespace zadariv {

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    virtual std::string text() = 0;
    virtual void setText(const std::string& text) = 0;
};

} // namespace zadariv
