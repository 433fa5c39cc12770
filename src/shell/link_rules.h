#pragma once
// How box text shows and opens links: web and mail addresses are underlined in blue,
// quoted lines (">" first) are green, and a selected link is turned into what to open.
// Everything here works on code page 932 bytes and knows nothing of windows.

#include "editor/model/line_attr.h"
#include "store/box_name.h"

#include <string>
#include <string_view>

namespace zadariv {

class EditorModel;

namespace links {

constexpr Color linkColour = 0xFF0000; // blue
constexpr Color quoteColour = 0x008000; // green

// The smallest 1-based position at which "http://", "https://", "ftp://", "file:" or
// "mailto:" starts, 0 when none does.
int findLinkStart(std::string_view text);

// Whether a byte may continue a link. Any byte from 0x80 up ends one, so a double-byte
// character right after an address is never underlined.
bool isLinkChar(unsigned char byte);

// Whether a line holds a link start string, so its marks must be made again when it
// changes (they sit at byte offsets).
bool holdsLink(std::string_view line);

// The line's font colour: green when its first non-blank character is ">", else
// fontColour; a blank line keeps the colour it has.
void markQuote(EditorModel& editor, int row, Color fontColour);

// Underlines every link of the line at its own bytes, from its start string to the first
// byte that is not a link character. Marks already set stay.
void markLinks(EditorModel& editor, int row);

// What a selected text asks for.
struct LaunchTarget {
    enum class Kind {
        None,         // matches no rule: nothing is handed to the desktop
        Url,          // text holds the address, from its scheme on
        BoxReference, // box names the box; name is its file name as written, upper case
    };
    Kind kind = Kind::None;
    std::string text;
    std::string name;
    BoxAddress box;
};

// The launch rules in their order: a known scheme anywhere (the list order decides, not
// the position), then "@" as a mail address, then "www" as a web address, then a box
// file name of 8 characters followed by ":" at the start. A box reference is only ever
// a letter, three digits and ".TXT", so it cannot name anything outside the document box.
LaunchTarget launchTarget(std::string_view text);

} // namespace links
} // namespace zadariv
