#pragma once
// A line as it is shown: the indent as blank cells, then the text with each tab spread
// over the cells up to the next tab stop. Two kinds of position meet here and must not
// be confused: a display column (a cell of that form, indent included) and a byte
// offset into the stored line. Functions say which one they take and return.

#include <string>
#include <string_view>

namespace zadariv {

// Cells of a tab span before the tab byte itself in the fill variant.
constexpr char kTabFill = 11;

enum class TabExpansion {
    Spaces, // every cell of a tab span becomes a space
    Fill,   // n - 1 fill bytes, then the tab byte in the last cell of the span
};

// Tab stops every tabSize cells, counted from the first byte of text. The result grows
// as needed, however long the line.
std::string ExpandTabs(std::string_view text, int tabSize, TabExpansion how);
// Cells the text takes once its tabs are spread.
int expandedLength(std::string_view text, int tabSize);

// The fill variant with the indent in front: what columns index into.
std::string displayForm(std::string_view text, int indent, int tabSize);

// Byte offset for a display column of a display form; a column inside a tab span gives
// the tab, a column in the indent a negative value, a column past the end the length.
int DisplayColumnToOffset(std::string_view form, int column, int indent);
// Display column of a byte offset of the stored text.
int OffsetToDisplayColumn(std::string_view text, int offset, int indent, int tabSize);

// Character boundaries. A lead byte counts as a double-byte character only when a valid
// trail byte (0x40-0x7E, 0x80-0xFC) follows it, so a stray lead byte before a CR, a tab
// or the end of the line stands alone and never swallows the line end.
inline int charLengthAt(std::string_view text, int index)
{
    if (index < 0 || index >= static_cast<int>(text.size()))
        return 0;
    const auto at = static_cast<std::size_t>(index);
    const auto byte = static_cast<unsigned char>(text[at]);
    if (!((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) || at + 1 >= text.size())
        return 1;
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    return (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) ? 2 : 1;
}
// Whether text[index] is the second byte of a double-byte character.
bool isTrailAt(std::string_view text, int index);
// Whether text[index] starts a double-byte character.
bool isLeadAt(std::string_view text, int index);
// Characters in text.
int characterCount(std::string_view text);

} // namespace zadariv
