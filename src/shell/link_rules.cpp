/*
 * Works on one line of code page 932 bytes at a time. findLinkStart and isLinkChar give each
 * link's extent, which markLinks turns into underlined column attributes at byte offsets.
 * markQuote sets the font colour of the whole line. holdsLink tells the caller when those marks
 * must be made again. launchTarget is separate: it classifies a selection for the launcher and
 * never touches the editor.
 */
#include "shell/link_rules.h"

#include "editor/model/editor_model.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zadariv::links {

namespace {

// Used by findLinkStart, where the smallest offset wins, so the order here does not matter.
constexpr std::array<std::string_view, 5> linkStarts{"http://", "https://", "ftp://", "file:", "mailto:"};
// holdsLink only asks whether any of these occurs, so the order does not matter here either.
constexpr std::array<std::string_view, 5> reMarkStarts{"http://", "https://", "ftp://", "mailto:", "file:"};
constexpr std::array<std::string_view, 12> launchSchemes{"http:",   "https:", "ftp:", "gopher:",  "mailto:", "news:",
                                                         "nntp:",   "telnet:", "wais:", "file:", "prospero:", "nifty:"};

// ASCII only; bytes from 0x80 up are kept as they are.
std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool isBoxReferenceName(std::string_view name)
{
    // "X999.TXT": nothing else can be a box, and nothing else may be looked up.
    if (name.size() != 8 || name[0] < 'A' || name[0] > 'Z' || name.substr(4) != ".TXT")
        return false;
    return std::all_of(name.begin() + 1, name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

int findLinkStart(std::string_view text)
{
    std::size_t best = std::string_view::npos;
    for (std::string_view start : linkStarts)
        best = std::min(best, text.find(start));
    return best == std::string_view::npos ? 0 : static_cast<int>(best) + 1;
}

bool isLinkChar(unsigned char byte)
{
    // 0x21 to 0x3B covers the digits and signs such as "/", ":", "." and ";". Letters and a few
    // more signs are added below. Blanks end a link.
    if (byte >= 0x21 && byte <= 0x3B)
        return true;
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
        return true;
    return byte == '=' || byte == '?' || byte == '@' || byte == '\\' || byte == '~';
}

bool holdsLink(std::string_view line)
{
    return std::any_of(reMarkStarts.begin(), reMarkStarts.end(),
                       [line](std::string_view start) { return line.find(start) != std::string_view::npos; });
}

void markQuote(EditorModel& editor, int row, Color fontColour)
{
    const std::string_view line = editor.GetLine(row);
    // Blank here means any byte up to 0x20, so leading tabs or spaces before ">" still make a
    // quote.
    const auto first = std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20; });
    if (first == line.end())
        return;
    // Only the line's font colour changes; the column marks set by markLinks stay.
    editor.LineAttr(row).fontColor = *first == '>' ? quoteColour : fontColour;
}

void markLinks(EditorModel& editor, int row)
{
    const std::string line(editor.GetLine(row));
    std::string_view rest(line);
    std::size_t offset = 0;
    // Fetched only once a link is found, so a line without links gets no column list.
    TColAttrList* colours = nullptr;
    for (int start = findLinkStart(rest); start > 0; start = findLinkStart(rest)) {
        std::size_t p = static_cast<std::size_t>(start - 1);
        if (!colours) {
            colours = &editor.LineColAttrs(row);
            // A list made before the line grew would be too short for the new bytes.
            if (colours->size() < line.size())
                colours->resize(line.size());
        }
        while (p < rest.size() && isLinkChar(static_cast<unsigned char>(rest[p]))) {
            (*colours)[offset + p] = ColAttr{linkColour, fsUnderline, 1};
            ++p;
        }
        // offset is where rest starts within line: the link and the byte that ended it are
        // skipped, so in the example offset becomes 11 and rest is "c".
        offset += p + 1;
        // A link that ends at the line's end, or one byte before it, leaves nothing more to
        // search.
        if (p + 1 >= rest.size())
            break;
        rest.remove_prefix(p + 1);
    }
}

LaunchTarget launchTarget(std::string_view text)
{
    LaunchTarget target;
    for (std::string_view scheme : launchSchemes) {
        const std::size_t at = text.find(scheme);
        if (at != std::string_view::npos) {
            target.kind = LaunchTarget::Kind::Url;
            target.text = std::string(text.substr(at));
            return target;
        }
    }
    // Checked only when no scheme matched: "a@b" becomes "mailto:a@b".
    if (text.find('@') != std::string_view::npos) {
        target.kind = LaunchTarget::Kind::Url;
        target.text = "mailto:" + std::string(text);
        return target;
    }
    if (text.find("www") != std::string_view::npos) {
        target.kind = LaunchTarget::Kind::Url;
        target.text = "http://" + std::string(text) + "/";
        return target;
    }
    // The first colon must sit at index 8, so "b012.txt: see" gives the name "B012.TXT". A first
    // colon anywhere else ends with None.
    if (text.find(':') == 8) {
        const std::string name = upper(text.substr(0, 8));
        if (!isBoxReferenceName(name))
            return target;
        target.kind = LaunchTarget::Kind::BoxReference;
        target.name = name;
        target.box = addressOfName(name);
        return target;
    }
    return target;
}

} // namespace zadariv::links
