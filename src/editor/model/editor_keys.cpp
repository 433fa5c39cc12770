// What the editing and navigation keys do to the caret, the selection and the text.
#include "editor/model/editor_model.h"

#include <algorithm>

namespace zadariv {
namespace {

// ASCII digits and letters only; bytes from 0x80 up never match.
bool isAsciiAlnum(char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Runs fn with the free caret off, as the word moves and inserts need.
template <class Fn>
void withoutFreeCaret(TAFEditOptions& options, Fn fn)
{
    // Clears only the free-caret bit while fn runs, so the steps stay inside the text, then puts
    // the saved options back.
    const TAFEditOptions saved = options;
    options &= ~static_cast<TAFEditOptions>(aoFreeCaret);
    fn();
    options = saved;
}

} // namespace

bool EditorModel::isWordByteAt(Position position) const
{
    if (!lines_.valid(position.row))
        return false;
    // Columns index the row's display form. Out-of-range columns and the trail byte of a
    // double-byte character do not count.
    const std::string form = displayFormOf(position.row);
    if (position.column < 0 || position.column >= static_cast<int>(form.size()))
        return false;
    return isAsciiAlnum(form[static_cast<std::size_t>(position.column)]) && !isTrailAt(form, position.column);
}

bool EditorModel::isDoubleByteAt(Position position) const
{
    if (!lines_.valid(position.row))
        return false;
    const std::string form = displayFormOf(position.row);
    return isLeadAt(form, position.column) || isTrailAt(form, position.column);
}

bool EditorModel::isCrAt(Position position) const
{
    if (!lines_.valid(position.row))
        return false;
    const std::string form = displayFormOf(position.row);
    return position.column >= 0 && position.column < static_cast<int>(form.size()) &&
           form[static_cast<std::size_t>(position.column)] == '\r';
}

// A double-byte character is a word of its own, so one step onto it ends the move. Otherwise gaps
// are skipped leftward. A CR is stepped over to the previous line; otherwise the word's bytes are
// skipped and one step right lands on its first byte. With "foo bar" and the caret at 7, the caret
// goes 6, 5, 4, 3, then back to 4.
void EditorModel::wordLeft()
{
    withoutFreeCaret(options_, [this] {
        // The start of the text is (0, 0), or the indent of an indented first line.
        auto atStart = [this] { return stepLeft(caret_) == caret_; };
        caret_ = stepLeft(caret_);
        if (isDoubleByteAt(caret_))
            return;
        while (!atStart() && !isWordByteAt(caret_) && !isDoubleByteAt(caret_) && !isCrAt(caret_))
            caret_ = stepLeft(caret_);
        if (isCrAt(caret_)) {
            caret_ = stepLeft(caret_);
        } else {
            while (!atStart() && isWordByteAt(caret_))
                caret_ = stepLeft(caret_);
        }
        if (!atStart())
            caret_ = stepRight(caret_);
    });
}

// Skips the rest of the word, steps over one CR, then skips gaps up to a word byte, double-byte
// cell or CR. A step that does not move means the text ended. "foo bar" from 0 goes to 3, then
// stops at 4.
void EditorModel::wordRight()
{
    if (!lines_.valid(caret_.row))
        return; // below the text there is nothing to move over
    withoutFreeCaret(options_, [this] {
        auto stepOn = [this] {
            const Position before = caret_;
            caret_ = stepRight(caret_);
            return caret_ != before;
        };
        if (isDoubleByteAt(caret_)) {
            stepOn();
            return;
        }
        while (isWordByteAt(caret_)) {
            if (!stepOn())
                return;
        }
        if (isCrAt(caret_))
            stepOn();
        while (!isCrAt(caret_) && !isDoubleByteAt(caret_) && !isWordByteAt(caret_)) {
            if (!stepOn())
                return;
        }
    });
}

// Scrolls up only when the caret leaves the top of the view; the column stays.
void EditorModel::caretUp()
{
    if (caret_.row <= 0)
        return;
    caret_.row -= 1;
    if (caret_.row < topRow_)
        topRow_ = caret_.row;
}

// On the second-to-last visible row, the view scrolls along while the caret is above the text's
// second-to-last line, or the caret is free. With 20 visible rows and topRow_ 0, caret 18 becomes
// 19 and topRow_ 1. Otherwise the caret moves down without scrolling, until the last line.
void EditorModel::caretDown()
{
    const bool free = hasOption(aoFreeCaret);
    if (caret_.row >= topRow_ + visibleRows_ - 2 && (caret_.row < LineCount() - 2 || free)) {
        topRow_ += 1;
        caret_.row += 1;
    } else if (caret_.row < LineCount() - 1 || free) {
        caret_.row += 1;
    }
}

// Caret and top row both move up one page, floored at 0.
void EditorModel::pageUp()
{
    if (topRow_ == 0 && caret_.row == 0)
        return;
    topRow_ = std::max(0, topRow_ - visibleRows_);
    caret_.row = std::max(0, caret_.row - visibleRows_);
    requestRefresh(true);
}

// Without a free caret, the caret is clamped to the last line and the top row to the last full
// page. With 50 lines, 20 visible, top 25 and caret 40, the caret goes to 49 and the top to 30.
void EditorModel::pageDown()
{
    if (LineCount() <= topRow_ || caret_.row == LineCount() - 1)
        return;
    caret_.row += visibleRows_;
    topRow_ += visibleRows_;
    if (!hasOption(aoFreeCaret)) {
        caret_.row = std::min(caret_.row, LineCount() - 1);
        topRow_ = std::min(topRow_, std::max(0, LineCount() - visibleRows_));
    }
    requestRefresh(true);
}

// Home goes to the indent column, of the first line with ctrl; below the text, it goes to column
// 0. Horizontal scroll is reset.
void EditorModel::home(bool ctrl)
{
    if (ctrl)
        caret_ = {indent(0), 0};
    else
        caret_.column = lines_.valid(caret_.row) ? indent(caret_.row) : 0;
    if (leftColumn_ != 0) {
        leftColumn_ = 0;
        requestRefresh(true);
    }
}

void EditorModel::end(bool ctrl)
{
    if (ctrl) {
        const int last = LineCount() - 1;
        // Ctrl goes after the last line's indent and tab-expanded text.
        caret_ = {indent(last) + expandedLength(lines_.text(last), tabSize_), last};
        return;
    }
    if (!lines_.valid(caret_.row))
        return;
    // On a hard line, the caret stops before its break: "ab\r" with no indent gives column 2.
    caret_.column = static_cast<int>(displayFormOf(caret_.row).size()) - (lines_.isHard(caret_.row) ? 1 : 0);
}

void EditorModel::deleteKey(bool shift)
{
    if (readOnly_)
        return;
    if (selection_.hasAny()) {
        ++undoGroup_;
        // Shift copies before deleting, making this a cut.
        if (shift)
            CopyToClipboard(false);
        DeleteSelection();
        return;
    }
    if (!lines_.valid(caret_.row))
        return;
    const std::string form = displayFormOf(caret_.row);
    if (caret_.column >= static_cast<int>(form.size()))
        return;
    const int row = caret_.row;
    const std::string_view line = lines_.text(row);
    // A column inside the indent counts as the first text cell. charLengthAt takes the whole
    // character, so both bytes of a double-byte character go.
    const int offset = DisplayColumnToOffset(form, std::max(caret_.column, indent(row)), indent(row));
    if (offset < 0 || offset >= static_cast<int>(line.size()))
        return;
    ++undoGroup_;
    const int count = charLengthAt(line, offset);
    std::string changed(line);
    changed.erase(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    // Colour entries shift only when the line accepted the new text. The reflow then lets the line
    // take text from the next one, for example after its CR was deleted.
    if (replaceLine(row, changed, false))
        spliceColours(row, offset, count, nullptr, 0);
    markRepaint(row);
    ReflowLine(row);
    if (observer_ && !updateLock_)
        observer_->caretMoved();
    requestRefresh(false);
}

void EditorModel::backspaceKey(bool ctrl)
{
    if (ctrl) {
        // Ctrl outdents only with auto-format, on an indented line, with the caret exactly at the
        // indent, not at (0,0) and not read-only.
        if (!readOnly_ && caret_ != Position{0, 0} && hasOption(aoAutoFormat) && lines_.valid(caret_.row) &&
            indent(caret_.row) > 0 && caret_.column == indent(caret_.row))
            outdent();
        return;
    }
    if (selection_.hasAny()) {
        ++undoGroup_;
        deleteKey(false);
        return;
    }
    // Nothing precedes the first text cell of line 0, also when the line is indented: the
    // left step would stay there and the deletion would take the character after the caret.
    if (caret_.row <= 0 && caret_.column <= indent(0))
        return;
    ++undoGroup_;
    // Backspace is a left step plus a delete of the character there, with the selection collapsed
    // to the caret in between.
    caretLeft();
    caretMovedByKey(false);
    deleteKey(false);
}

void EditorModel::outdent()
{
    if (!lines_.valid(caret_.row))
        return;
    // Its own undo step, so that undoing it does not also take back the typing before.
    ++undoGroup_;
    const int row = caret_.row;
    const LineAttrRecord before = lines_.attr(row);
    LineAttrRecord after = before;
    // The indent drops by one tab size, floored at 0. The undo entry keeps the same text with both
    // records, so undo restores only the indent.
    after.indent = static_cast<std::int16_t>(std::max(0, indentOf(before) - tabSize_));
    after.repaint = 1;
    record(UndoKind::ReplaceLine, row, after, before, lines_.text(row), lines_.text(row));
    fireUndoChange(undo_.canUndo(), false);
    caret_.column = after.indent;
    lines_.attr(row) = after;
    requestRefresh(false);
}

void EditorModel::escapeKey()
{
    // Clears both selection kinds and repaints from the top of the view.
    selection_.Collapse();
    selection_.ClearLines();
    markRepaintFrom(topRow_);
    requestRefresh(true);
}

void EditorModel::beginKeySelection()
{
    // Both anchors start at the caret clamped to the text, giving an empty selection to extend
    // from.
    const Position at = clampToText(caret_);
    selection_.SetAnchorA(at);
    selection_.SetAnchorB(at);
}

void EditorModel::caretMovedByKey(bool extend)
{
    // Extending moves anchor A with the caret while B stays at the start. Repaint begins at the
    // upper of the selection start and the caret.
    if (extend) {
        selection_.SetAnchorA(clampToText(caret_));
        markRepaintFrom(std::min(selection_.SelStart().row, caret_.row));
    } else if (selection_.HasStream()) {
        markRepaintFrom(selection_.SelStart().row);
        selection_.SetAnchorA(caret_);
        selection_.SetAnchorB(caret_);
    }
}

} // namespace zadariv
