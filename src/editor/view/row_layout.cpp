/*
 * Turns one stored line into draw runs. displayString builds the display string, and drawnColumns
 * widens the requested columns to whole characters, tab spans and the end mark. RowBuilder then
 * walks those columns, picks a colour key per cell and merges neighbouring cells with equal keys
 * into one run. Keyword colouring happens after the fact: word bytes are first appended as plain
 * text, and when the word ends keywordCheck looks it up and replaces its trailing runs with
 * keyword-coloured ones. Through selectedAt, a selected cell overrides every colour choice except
 * the text colour of dependence cells.
 */
#include "editor/view/row_layout.h"

#include "editor/model/display_form.h"
#include "store/cp932.h"

#include <algorithm>

namespace zadariv {
namespace {

// The display byte for an indent cell when indent marks are shown.
constexpr char kIndentCell = 1;
constexpr char kLineFeed = 10;
constexpr char kCr = 13;
const std::string kFullWidthSpaceMark = "\x81\xA0"; // □
const std::string kFoldMark = "\x81\xA9";           // ←
const std::string kEndMark = "< ";

// Both the tab byte and its fill cells count, so either can be blanked or marked.
bool isTabCell(char byte) { return byte == '\t' || byte == kTabFill; }

// Lead-byte flags of a display string, scanned from its start.
std::vector<bool> leadFlags(std::string_view display)
{
    std::vector<bool> lead(display.size(), false);
    for (std::size_t i = 0; i < display.size();) {
        // When the pairing is refused, the lone lead byte becomes one cell, and the line end keeps
        // its own column for the CR or line-feed mark.
        const std::size_t length = cp932::characterLength(display, i);
        // A line feed or CR never pairs with a lead byte before it.
        if (length == 2 && display[i + 1] != kLineFeed && display[i + 1] != kCr) {
            lead[i] = true;
            i += 2;
        } else {
            i += 1;
        }
    }
    return lead;
}

// Colours with the top bit set are kept out of the XOR blend in keywordKey.
bool isSystem(Color colour) { return (colour & 0x80000000u) != 0; }

class RowBuilder {
public:
    RowBuilder(const RowInput& row, const PaintSettings& settings, RowDraw& out)
        : row_(row), s_(settings), out_(out)
    {
    }

    void build();

private:
    // Two cells share a run only when all three fields match.
    struct Key {
        Color text;
        Color brush;
        std::uint8_t style;
        bool operator==(const Key&) const = default;
    };

    // A stream selection covers only content columns: indent cells and the final line feed never
    // show as selected, even when streamFrom and streamTo span them.
    bool selectedAt(int column) const
    {
        const RowSelection& sel = row_.selection;
        if (sel.wholeLine)
            return true;
        return column >= sel.streamFrom && column < sel.streamTo && column >= indent_ && column < contentLength_;
    }

    // On a row with the default background, the configured selection colours apply; on a row with
    // its own background, the row's two colours swap.
    Key selectionKey() const
    {
        if (row_.attr.background == s_.color)
            return {s_.colSelText, s_.colSelBrush, s_.fontStyle};
        return {row_.attr.background, row_.attr.fontColor, s_.fontStyle};
    }
    Key normalKey(int column) const
    {
        return selectedAt(column) ? selectionKey() : Key{row_.attr.fontColor, row_.attr.background, row_.attr.style};
    }
    Key markKey(int column) const
    {
        return selectedAt(column) ? selectionKey() : Key{s_.markColor, row_.attr.background, row_.attr.style};
    }
    Key markTextKey(int column) const
    {
        return selectedAt(column) ? selectionKey() : Key{s_.colCr, row_.attr.background, row_.attr.style};
    }
    Key dependenceKey(int column) const
    {
        if (selectedAt(column))
            return {s_.colDependence, selectionKey().brush, s_.fontStyle};
        return {s_.colDependence, row_.attr.background, s_.fontStyle};
    }
    Key keywordKey(int column) const
    {
        if (!selectedAt(column))
            return {s_.colKeyWord, row_.attr.background, s_.keywordStyle};
        // The keyword colour turned into the selection's: with the usual colours (the
        // keyword in the font colour) that is the selected-text colour itself.
        Color text = s_.colSelText;
        // The XOR carries the keyword colour's bit difference from the font colour onto the
        // selected-text colour; for example, font 0x000000, keyword 0x0000FF and selected text
        // 0xFFFFFF give 0xFFFF00.
        if (s_.fontColor != s_.colKeyWord && !isSystem(s_.fontColor) && !isSystem(s_.colKeyWord) &&
            !isSystem(s_.colSelText))
            text = s_.fontColor ^ s_.colKeyWord ^ s_.colSelText;
        return {text, selectionKey().brush, s_.keywordStyle};
    }
    Key entryKey(int column, const ColAttr& entry) const
    {
        if (selectedAt(column)) {
            Key key = selectionKey();
            key.style = entry.style;
            return key;
        }
        return {entry.color, row_.attr.background, entry.style};
    }

    // A different key flushes the pending run first, so runs split only where colours or style
    // change. A run stores only its first column, so callers must append consecutive columns.
    void append(int column, std::string_view bytes, Key key)
    {
        if (!pendingBytes_.empty() && !(key == pendingKey_))
            flush();
        if (pendingBytes_.empty()) {
            pendingColumn_ = column;
            pendingKey_ = key;
        }
        pendingBytes_.append(bytes);
    }
    // A run is tagged as a keyword only while keywordCheck is re-emitting a word.
    void flush()
    {
        if (pendingBytes_.empty())
            return;
        out_.runs.push_back(DrawRun{pendingColumn_, pendingBytes_, pendingKey_.text, pendingKey_.brush,
                                    pendingKey_.style, RunGlyph::Text, emittingKeyword_});
        pendingBytes_.clear();
    }
    // Marks always become runs of their own: pending cells are flushed, and nothing merges into
    // the mark even with an equal key.
    void emit(int column, std::string bytes, Key key, RunGlyph glyph = RunGlyph::Text)
    {
        flush();
        out_.runs.push_back(DrawRun{column, std::move(bytes), key.text, key.brush, key.style, glyph, false});
    }
    // A word (maximal run of keyword bytes) has ended just before `end`.
    void keywordCheck(int end);

    const RowInput& row_;
    const PaintSettings& s_;
    RowDraw& out_;
    int indent_ = 0;
    int contentLength_ = 0;

    std::string pendingBytes_;
    int pendingColumn_ = 0;
    Key pendingKey_{};
    bool emittingKeyword_ = false;
    // The column where the current run of word bytes began, or -1 while none is open.
    int wordStart_ = -1;
};

void RowBuilder::keywordCheck(int end)
{
    const int start = wordStart_;
    wordStart_ = -1;
    // Every non-word cell calls this before it is added, so a word closes at the first cell that
    // is not a word byte; the word is read from the display string, not from the runs.
    if (start < 0 || !(s_.view & voKeyWord) || s_.keywords == nullptr)
        return;
    const std::string_view word = std::string_view(out_.display).substr(static_cast<std::size_t>(start),
                                                                       static_cast<std::size_t>(end - start));
    if (!s_.keywords->contains(word))
        return;
    flush();
    // Take the word's cells back from the runs already made; they are the last ones.
    while (!out_.runs.empty()) {
        DrawRun& last = out_.runs.back();
        if (last.column >= start) {
            out_.runs.pop_back();
            continue;
        }
        // A run that starts before the word but reaches into it is cut back to the word's start;
        // cells() is its byte count, so resizing its bytes shrinks it.
        if (last.column + last.cells() > start)
            last.bytes.resize(static_cast<std::size_t>(start - last.column));
        break;
    }
    emittingKeyword_ = true;
    // Appending byte by byte lets a selection edge inside the word still split it into selected
    // and unselected runs.
    for (int column = start; column < end; ++column)
        append(column, word.substr(static_cast<std::size_t>(column - start), 1), keywordKey(column));
    flush();
    emittingKeyword_ = false;
}

void RowBuilder::build()
{
    const LineAttrRecord& attr = row_.attr;
    indent_ = indentOf(attr);
    out_.display = displayString(row_.text, indent_, s_.tabSize, s_.view);
    const std::string& d = out_.display;
    const int length = static_cast<int>(d.size());
    // displayString ends every display in a CR or a line feed, so d is never empty. Only a
    // trailing line feed is outside the content, so a CR cell can show as selected.
    contentLength_ = d.back() == kLineFeed ? length - 1 : length;
    out_.fill = rowFill(row_, s_);

    // Byte offset of the stored line behind each display column (-1 in the indent).
    std::vector<int> offsets(d.size(), -1);
    {
        int offset = 0;
        for (int column = indent_; column < length; ++column) {
            offsets[static_cast<std::size_t>(column)] = offset;
            if (d[static_cast<std::size_t>(column)] != kTabFill)
                ++offset;
        }
    }
    const std::vector<bool> lead = leadFlags(d);
    const ColumnRange range = drawnColumns(d, row_.firstColumn, row_.lastColumn);
    const TColAttrList* colours = row_.colours;

    // Each branch moves the column itself: past the whole indent, two for a double-byte character,
    // otherwise one.
    for (int column = range.first; column < range.last;) {
        const auto at = static_cast<std::size_t>(column);
        const char byte = d[at];
        const auto ubyte = static_cast<unsigned char>(byte);
        const int offset = offsets[at];

        // The indent is drawn as one run of dots from the first drawn column to the indent's end;
        // with indent marks off, the indent cells fall through as ordinary spaces.
        if (column < indent_ && (s_.view & voIndent)) {
            keywordCheck(column);
            emit(column, std::string(static_cast<std::size_t>(indent_ - column), '.'), markKey(column));
            column = indent_;
            continue;
        }
        const bool special = byte == kCr || byte == kLineFeed || isTabCell(byte);
        // A per-byte colour entry wins over marks, dependence and keywords, but never over CR,
        // line-feed or tab cells; a double-byte character uses the entry at its lead byte's
        // offset.
        if (!special && colours != nullptr && offset >= 0 && offset < static_cast<int>(colours->size()) &&
            (*colours)[static_cast<std::size_t>(offset)].active) {
            keywordCheck(column);
            const int cells = lead[at] ? 2 : 1;
            append(column, std::string_view(d).substr(at, static_cast<std::size_t>(cells)),
                   entryKey(column, (*colours)[static_cast<std::size_t>(offset)]));
            column += cells;
            continue;
        }
        if (lead[at]) {
            keywordCheck(column);
            const auto trail = static_cast<unsigned char>(d[at + 1]);
            if ((s_.view & voAnsiSpace) && ubyte == 0x81 && trail == 0x40)
                emit(column, kFullWidthSpaceMark, markKey(column));
            else if ((s_.view & voDependence) && s_.dependence != nullptr && s_.dependence->contains(ubyte, trail))
                append(column, std::string_view(d).substr(at, 2), dependenceKey(column));
            else
                append(column, std::string_view(d).substr(at, 2), normalKey(column));
            column += 2;
            continue;
        }
        switch (byte) {
        case kCr:
            keywordCheck(column);
            // With CR marks off, the CR cell is still drawn as a space in mark colours, so a
            // selected CR shows the selection. Configured mark text replaces the bitmap; otherwise
            // the CR byte is sent with a glyph for the renderer, in the selected variant when the
            // cell is selected.
            if (!(s_.view & voCr))
                emit(column, " ", markTextKey(column));
            else if (!s_.crMarkText.empty())
                emit(column, s_.crMarkText, markTextKey(column));
            else
                emit(column, std::string(1, kCr), markTextKey(column),
                     selectedAt(column) ? RunGlyph::CrMarkSelected : RunGlyph::CrMark);
            ++column;
            continue;
        case kLineFeed:
            keywordCheck(column);
            // A line feed can produce two runs starting at the same column: the fold mark and, on
            // the last line, the end mark.
            if (s_.view & voFoldMark)
                emit(column, kFoldMark, markTextKey(column));
            if (row_.lastLine)
                emit(column, kEndMark, markTextKey(column));
            ++column;
            continue;
        case '\t':
        case kTabFill:
            keywordCheck(column);
            // The tab byte shows as > and each fill cell as -, and neighbouring ones merge into
            // one run when their keys match.
            append(column, byte == '\t' ? ">" : "-", markKey(column));
            ++column;
            continue;
        default:
            break;
        }
        // Any single-cell byte of 0x81 or more gets the dependence colours here.
        if (ubyte >= 0x81 && (s_.view & voHankana)) {
            keywordCheck(column);
            append(column, std::string_view(d).substr(at, 1), dependenceKey(column));
        } else if (s_.keywords != nullptr && s_.keywords->isWordByte(ubyte)) {
            // Word bytes open or extend a word and are appended as normal text; keywordCheck
            // recolours them later if the word is a keyword.
            if (wordStart_ < 0)
                wordStart_ = column;
            append(column, std::string_view(d).substr(at, 1), normalKey(column));
        } else {
            keywordCheck(column);
            append(column, std::string_view(d).substr(at, 1), normalKey(column));
        }
        ++column;
    }
    // Closes a word that runs up to the end of the drawn range.
    keywordCheck(range.last);
    flush();
}

} // namespace

std::string displayString(std::string_view text, int indent, int tabSize, TViewOptions view)
{
    std::string display(static_cast<std::size_t>(std::max(indent, 0)), (view & voIndent) ? kIndentCell : ' ');
    display += ExpandTabs(text, tabSize, TabExpansion::Fill);
    // With tab marks off, both tab bytes and fill cells become spaces.
    if (!(view & voTab))
        std::replace_if(display.begin(), display.end(), isTabCell, ' ');
    // The empty check matters because a zero indent with empty text gives an empty string, which
    // then gets its line feed.
    if (display.empty() || display.back() != kCr)
        display.push_back(kLineFeed);
    return display;
}

ColumnRange drawnColumns(std::string_view display, int first, int last)
{
    const int length = static_cast<int>(display.size());
    first = std::max(first, 0);
    last = std::min(last, length);
    // A start past the end is pulled back to the last cell, so a repaint to the right of the text
    // still redraws the end mark.
    if (first >= length)
        first = length - 1;
    if (first >= last)
        return {first, first};
    const std::vector<bool> lead = leadFlags(display);
    const auto at = [&](int column) { return display[static_cast<std::size_t>(column)]; };
    // The order matters: first step back over fill cells to their tab, then one more cell if the
    // cell before is a lead byte, which puts first back on the lead byte when it sat on a trail
    // byte.
    while (first > 0 && at(first - 1) == kTabFill)
        --first;
    if (first > 0 && lead[static_cast<std::size_t>(first - 1)])
        --first;
    // A range that would stop right after a lead byte is extended past its trail byte, then past
    // any fill cells it ends inside.
    if (last < length && lead[static_cast<std::size_t>(last - 1)])
        ++last;
    while (last < length && at(last - 1) == kTabFill)
        ++last;
    // A range ending just before the final CR or line feed takes in that mark; for example,
    // display "ab" plus a line feed, asked for [0, 2), gives [0, 3).
    if (last == length - 1 && (at(last) == kCr || at(last) == kLineFeed))
        ++last;
    return {first, last};
}

Color rowFill(const RowInput& row, const PaintSettings& settings)
{
    if (!row.selection.wholeLine)
        return row.attr.background;
    // Follows the same swap rule as selectionKey: a default background fills with the selection
    // brush, and any other background fills in the row's font colour.
    return row.attr.background == settings.color ? settings.colSelBrush : row.attr.fontColor;
}

RowDraw layoutRow(const RowInput& row, const PaintSettings& settings)
{
    RowDraw out;
    RowBuilder(row, settings, out).build();
    return out;
}

} // namespace zadariv
