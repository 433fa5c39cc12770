/*
 * Converts between a stored line and the form in which it is shown, where an indent of blank cells
 * comes first and tabs spread to their stops. ExpandTabs and expandedLength measure tab spans the
 * same way. displayForm builds the fill variant that DisplayColumnToOffset reads back, and
 * OffsetToDisplayColumn goes the other way by measuring a prefix. The last three functions find
 * double-byte character boundaries through charLengthAt.
 */
#include "editor/model/display_form.h"

#include "store/cp932.h"

#include <algorithm>

namespace zadariv {
namespace {

// A tab size below 1 would make the modulo below divide by zero: 0 becomes 1 and 300 becomes 255.
int effectiveTabSize(int tabSize) { return std::clamp(tabSize, 1, 255); }

} // namespace

std::string ExpandTabs(std::string_view text, int tabSize, TabExpansion how)
{
    const int step = effectiveTabSize(tabSize);
    std::string out;
    out.reserve(text.size() + 16);
    for (char byte : text) {
        if (byte != '\t') {
            out.push_back(byte);
            continue;
        }
        // Stops are counted on the output, so earlier tabs already count at their full width: with
        // step 4 and out holding "ab", cells is 2.
        const int cells = step - static_cast<int>(out.size() % static_cast<std::size_t>(step));
        if (how == TabExpansion::Spaces) {
            out.append(static_cast<std::size_t>(cells), ' ');
        } else {
            // Fill bytes followed by the tab byte mark the whole span, and a one-cell span is the
            // tab alone.
            out.append(static_cast<std::size_t>(cells - 1), kTabFill);
            out.push_back('\t');
        }
    }
    return out;
}

int expandedLength(std::string_view text, int tabSize)
{
    const int step = effectiveTabSize(tabSize);
    // long long keeps a very long line from overflowing before the clamp on return.
    long long cells = 0;
    for (char byte : text)
        cells += byte == '\t' ? step - cells % step : 1;
    return static_cast<int>(std::min<long long>(cells, 0x7FFFFFFF));
}

std::string displayForm(std::string_view text, int indent, int tabSize)
{
    std::string form(static_cast<std::size_t>(std::max(indent, 0)), ' ');
    if (text.find('\t') == std::string_view::npos)
        form.append(text);
    else
        form += ExpandTabs(text, tabSize, TabExpansion::Fill);
    return form;
}

int DisplayColumnToOffset(std::string_view form, int column, int indent)
{
    if (form.empty())
        return 0;
    const int length = static_cast<int>(form.size());
    int end = std::clamp(column, 0, length);
    // A column on a fill cell moves on to the tab byte that ends the span, so every cell of a span
    // gives the tab.
    while (end < length && form[static_cast<std::size_t>(end)] == kTabFill)
        ++end;
    const auto prefix = form.substr(0, static_cast<std::size_t>(end));
    const int fills = static_cast<int>(std::count(prefix.begin(), prefix.end(), kTabFill));
    // Fill cells and the indent are not stored bytes. Indent 2, "a\tb", tab size 4 gives "  a",
    // two fills, tab, "b"; column 4 moves to 5, minus 2 fills and 2 indent gives offset 1, the
    // tab.
    return end - fills - std::max(indent, 0) + (column < 0 ? column : 0);
}

int OffsetToDisplayColumn(std::string_view text, int offset, int indent, int tabSize)
{
    // A negative offset counts as 0, and one past the end counts as the whole text.
    const auto bytes = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(offset, 0)), 0, text.size());
    return std::max(indent, 0) + expandedLength(text.substr(0, bytes), tabSize);
}

// Looking back is enough: the first byte before index that cannot be a lead byte ends a
// character, so the run of possible lead bytes after it pairs up from its start.
bool isTrailAt(std::string_view text, int index)
{
    if (index <= 0 || index >= static_cast<int>(text.size()))
        return false;
    int run = 0;
    while (index - run - 1 >= 0 && cp932::isLeadByte(text[static_cast<std::size_t>(index - run - 1)]))
        ++run;
    // The possible lead bytes just before index pair up from the start of their run, so an odd run
    // leaves text[index-1] as the lead of index's pair.
    return run % 2 == 1 && charLengthAt(text, index - 1) == 2;
}

bool isLeadAt(std::string_view text, int index)
{
    return !isTrailAt(text, index) && charLengthAt(text, index) == 2;
}

int characterCount(std::string_view text)
{
    int count = 0;
    // Stepping by each character's length makes a stray lead byte count as one character.
    for (int i = 0; i < static_cast<int>(text.size()); i += charLengthAt(text, i))
        ++count;
    return count;
}

} // namespace zadariv
