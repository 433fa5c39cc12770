/*
 * Decides what a double click selects, working in byte offsets and converting back to display
 * columns at the end. The line's colour list is tried first, then a lone double-byte character,
 * then an ASCII word. A word is scanned right on the clicked row only, and left across
 * soft-wrapped rows above.
 */
#include "editor/view/word_select.h"

#include "editor/model/display_form.h"
#include "editor/model/editor_model.h"
#include "store/cp932.h"

namespace zadariv {
namespace {

bool isAsciiWordByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return (value >= '0' && value <= '9') || (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z');
}

// Length of the text without its CR.
int contentLength(std::string_view text)
{
    // For example, "ab\r" gives 2, so a click on the CR selects nothing.
    return static_cast<int>(text.size()) - (!text.empty() && text.back() == '\r' ? 1 : 0);
}

Position positionOf(const EditorModel& model, int row, int offset)
{
    // The byte offset goes back to a display column using the row's indent and tab size, the
    // reverse of offsetOf.
    return {OffsetToDisplayColumn(model.GetLine(row), offset, model.indent(row), model.TabSize()), row};
}

} // namespace

std::optional<StreamRange> doubleClickRange(EditorModel& model, Position at)
{
    if (at.row < 0 || at.row >= model.LineCount())
        return std::nullopt;
    const std::string_view text = model.GetLine(at.row);
    int offset = model.offsetOf(at);
    const int length = contentLength(text);
    if (offset < 0 || offset >= length)
        return std::nullopt;
    // A click on a trail byte moves back to its lead byte, so the character is taken whole.
    offset = static_cast<int>(cp932::characterStart(text, static_cast<std::size_t>(offset)));

    const TColAttrList& colours = model.LineColAttrs(at.row);
    const auto entry = [&](int i) -> const ColAttr* {
        return i >= 0 && i < static_cast<int>(colours.size()) ? &colours[static_cast<std::size_t>(i)] : nullptr;
    };
    // An active colour entry wins. The run grows both ways while the neighbouring bytes have the
    // same colour and style, within this row only.
    if (const ColAttr* hit = entry(offset); hit != nullptr && hit->active) {
        const auto same = [&](int i) {
            const ColAttr* other = entry(i);
            return other != nullptr && other->active && other->color == hit->color && other->style == hit->style;
        };
        int start = offset;
        while (start > 0 && same(start - 1))
            --start;
        int end = offset + 1;
        while (end < length && same(end))
            ++end;
        return StreamRange{positionOf(model, at.row, start), positionOf(model, at.row, end)};
    }
    if (cp932::characterLength(text, static_cast<std::size_t>(offset)) == 2)
        return StreamRange{positionOf(model, at.row, offset), positionOf(model, at.row, offset + 2)};
    if (!isAsciiWordByte(text[static_cast<std::size_t>(offset)]))
        return std::nullopt;

    const auto isWordAt = [](std::string_view line, int i) {
        // Requiring ByteClass::Single keeps a trail byte that happens to equal an ASCII letter or
        // digit out of a word.
        return i >= 0 && isAsciiWordByte(line[static_cast<std::size_t>(i)]) &&
               cp932::byteClassAt(line, static_cast<std::size_t>(i)) == cp932::ByteClass::Single;
    };
    int end = offset;
    // The end never crosses into the row below.
    while (end < length && isWordAt(text, end))
        ++end;
    int startRow = at.row;
    int start = offset;
    while (true) {
        const std::string_view line = model.GetLine(startRow);
        while (start > 0 && isWordAt(line, start - 1))
            --start;
        // A word cut by wrapping goes on at the end of the soft line above.
        if (start > 0 || startRow == 0 || model.isHardLine(startRow - 1))
            break;
        const std::string_view above = model.GetLine(startRow - 1);
        // Example: "hello" wrapped as "hel" and "lo". A click on "lo" reaches offset 0, the soft
        // row above ends in 'l', so the scan continues from offset 3 on that row and the range
        // starts at its column 0.
        if (above.empty() || !isWordAt(above, static_cast<int>(above.size()) - 1))
            break;
        --startRow;
        start = static_cast<int>(above.size());
    }
    return StreamRange{positionOf(model, startRow, start), positionOf(model, at.row, end)};
}

} // namespace zadariv
