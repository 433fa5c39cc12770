#pragma once
// The HTML index of the document box: `index.htm` in its folder, a heading per column
// and a link to every box that shows a caption, opened in the desktop's browser. The
// page is code page 932 with CR LF line ends like the boxes, and says so in its head.
// Box text is the user's writing, never markup: every text put into the page is
// escaped, so a note about "<script>" reads as such.

#include "ops/operation_context.h"

#include <string>
#include <string_view>

namespace zadariv {

// text with &, <, > and " written as character references. Byte by byte: no trail byte
// of code page 932 is one of these four, and a stray lead byte must not hide a "<"
// from the escaping that a browser would then read as markup.
std::string htmlEscaped(std::string_view text);

class HtmlIndex {
public:
    explicit HtmlIndex(const OperationContext& context) : context_(context) {}

    // The page's bytes.
    std::string page() const;
    // Writes the page over index.htm (never leaving a half-written one) and hands it to
    // the browser; a failure of either is told.
    void publish() const;

private:
    const OperationContext& context_;
};

} // namespace zadariv
