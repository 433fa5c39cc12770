// Copy, cut and paste, and the internal line clip that lets copied whole lines come
// back with their attribute records.
#include "editor/model/editor_model.h"

#include <algorithm>

namespace zadariv {
namespace {

// Strips at most one CR, and only from the last byte, so "a\r\r" comes back as "a\r". Stored lines
// can end in the CR that breaks them.
std::string_view withoutCr(std::string_view line)
{
    return (!line.empty() && line.back() == '\r') ? line.substr(0, line.size() - 1) : line;
}

// Lines split at CR LF, CR or LF; a final line break opens no further line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Either break byte ends a line. "a\r\nb\n" gives "a" and "b"; after the final LF, start
        // equals the size and the loop ends, so no empty line follows. "a\n\nb" gives "a", "" and
        // "b".
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // A CR directly followed by LF is consumed as one break. An LF after an LF is a break of
        // its own.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

// Equal apart from line breaks.
bool sameIgnoringBreaks(const std::string& a, const std::string& b)
{
    // Each cursor skips break bytes on its own, so only the other bytes are compared in order.
    // "ab\r\ncd", "ab\ncd" and even "abcd" all count as equal.
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < a.size() && (a[i] == '\r' || a[i] == '\n'))
            ++i;
        while (j < b.size() && (b[j] == '\r' || b[j] == '\n'))
            ++j;
        // Trailing breaks are skipped before this check, so "ab\r\n" equals "ab". A longer string
        // is unequal once the other runs out.
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        if (a[i++] != b[j++])
            return false;
    }
}

} // namespace

// A range ending at (0,0) is empty. A negative end offset means the end of that row. An end offset
// of 0 on a later row moves back to the end of the row before, so a range ending at the start of a
// line leaves that line out. endsAfterCr records whether the last byte taken is the row's CR.
std::string EditorModel::RangeText(TextPoint from, TextPoint to, bool asDisplayed) const
{
    if (to.row == 0 && to.offset == 0)
        return std::string();
    from.row = std::clamp(from.row, 0, LineCount() - 1);
    to.row = std::clamp(to.row, from.row, LineCount() - 1);
    if (to.offset < 0)
        to.offset = static_cast<int>(lines_.text(to.row).size());
    if (to.offset == 0 && to.row > 0) {
        to.row -= 1;
        to.offset = static_cast<int>(lines_.text(to.row).size());
    }
    if (to.row < from.row)
        return std::string();
    to.offset = std::clamp(to.offset, 0, static_cast<int>(lines_.text(to.row).size()));
    from.offset = std::clamp(from.offset, 0, static_cast<int>(lines_.text(from.row).size()));
    const bool endsAfterCr = to.offset > 0 && lines_.text(to.row)[static_cast<std::size_t>(to.offset - 1)] == '\r';

    std::string result;
    // Plain form: a row whose previous row is soft is appended to the previous output line, so a
    // wrapped paragraph comes out as one line. Each output line gets CR LF.
    if (!asDisplayed) {
        std::vector<std::string> out;
        for (int row = from.row; row <= to.row; ++row) {
            const std::string_view line = lines_.text(row);
            const int begin = row == from.row ? from.offset : 0;
            const int end = row == to.row ? to.offset : static_cast<int>(line.size());
            const std::string piece(withoutCr(line.substr(static_cast<std::size_t>(begin),
                                                            static_cast<std::size_t>(std::max(end - begin, 0)))));
            if (row == from.row || lines_.isHard(row - 1))
                out.push_back(piece);
            else
                out.back() += piece;
        }
        for (const auto& line : out)
            result += line + "\r\n";
        // Unless the range took a CR, trailing bytes up to space are trimmed, including the CR LF
        // just added. Rows "hello " (soft) and "world\r" (hard) up to offset 3 give "hello wor".
        // Up to offset 6, the result keeps its "hello world\r\n".
        if (!endsAfterCr) {
            while (!result.empty() && static_cast<unsigned char>(result.back()) <= ' ')
                result.pop_back();
        }
        return result;
    }

    // Display form: each row is its indent as spaces plus its text with tabs expanded, so copied
    // columns line up. Every row ends in CR LF and nothing is trimmed.
    for (int row = from.row; row <= to.row; ++row) {
        const std::string_view line = lines_.text(row);
        std::string shown(static_cast<std::size_t>(indent(row)), ' ');
        shown += ExpandTabs(withoutCr(line), tabSize_, TabExpansion::Spaces);
        // The last row is cut at its end column before the first row is blanked. For a range
        // within one row, the blanking then covers only what is left.
        if (row == to.row) {
            const int column = OffsetToDisplayColumn(line, to.offset, indent(row), tabSize_);
            shown.resize(std::min(shown.size(), static_cast<std::size_t>(column)));
        }
        if (row == from.row) {
            const int column = OffsetToDisplayColumn(line, from.offset, indent(row), tabSize_);
            std::fill_n(shown.begin(), std::min(shown.size(), static_cast<std::size_t>(column)), ' ');
        }
        result += shown + "\r\n";
    }
    return result;
}

// A stream selection is turned from display positions into byte offsets, with negative offsets
// raised to 0. A line selection covers whole rows, ending at the last row's full length. Without a
// selection this returns false and leaves from and to as they were.
bool EditorModel::selectedRange(TextPoint& from, TextPoint& to) const
{
    if (selection_.HasStream()) {
        const Position start = clampToText(selection_.SelStart());
        const Position end = clampToText(selection_.SelEnd());
        from = {std::max(offsetOf(start), 0), start.row};
        to = {std::max(offsetOf(end), 0), end.row};
        return true;
    }
    if (selection_.HasLines()) {
        const int first = std::clamp(selection_.FirstLine(), 0, LineCount() - 1);
        const int last = std::clamp(selection_.LastLine(), first, LineCount() - 1);
        from = {0, first};
        to = {static_cast<int>(lines_.text(last).size()), last};
        return true;
    }
    return false;
}

std::string EditorModel::SelectedText() const
{
    TextPoint from;
    TextPoint to;
    return selectedRange(from, to) ? RangeText(from, to, false) : std::string();
}

// Unlike SelectedText, this returns the stored bytes with their CRs. It adds no CR LF, joins no
// soft rows and trims nothing. Offsets are clamped to each line's length.
std::string EditorModel::SelectedBytes() const
{
    TextPoint from;
    TextPoint to;
    if (!selectedRange(from, to))
        return std::string();
    std::string bytes;
    for (int row = from.row; row <= to.row; ++row) {
        const std::string_view line = lines_.text(row);
        const std::size_t begin = row == from.row ? std::min(static_cast<std::size_t>(from.offset), line.size()) : 0;
        const std::size_t end = row == to.row ? std::min(static_cast<std::size_t>(to.offset), line.size()) : line.size();
        if (end > begin)
            bytes.append(line.substr(begin, end - begin));
    }
    return bytes;
}

// The clipboard gets the range text when one is attached. A display copy stops there. A plain copy
// always empties the line clip, even without a clipboard, and refills it only for a line
// selection, one text and attribute record per row. After a stream copy, a paste therefore takes
// the text path.
void EditorModel::CopyToClipboard(bool asDisplayed)
{
    TextPoint from;
    TextPoint to;
    if (!selectedRange(from, to))
        return;
    if (clipboard_)
        clipboard_->setText(RangeText(from, to, asDisplayed));
    if (asDisplayed)
        return;
    clipTexts_.clear();
    clipAttrs_.clear();
    if (!selection_.HasStream()) {
        for (int row = from.row; row <= to.row; ++row) {
            clipTexts_.emplace_back(lines_.text(row));
            clipAttrs_.push_back(lines_.attr(row));
        }
    }
}

// The undo group counter moves on before the cut, so the deletion does not join earlier edits. The
// plain copy refreshes the line clip before the lines are gone.
void EditorModel::CutToClipboard()
{
    if (readOnly_ || !selection_.hasAny())
        return;
    ++undoGroup_;
    CopyToClipboard(false);
    DeleteSelection();
    if (observer_)
        observer_->disSelect();
}

// A whole line from the line clip or from the middle of a pasted text: placed directly,
// recorded, without the line-insert event.
void EditorModel::insertClipLine(int index, std::string_view text, const LineAttrRecord& record)
{
    // The undo entry is written before the line exists, with an empty record and empty text as its
    // before state. updateWidest keeps the scroll width in step with the new line.
    this->record(UndoKind::InsertLine, index, record, LineAttrRecord{}, text, std::string_view());
    insertLineDirect(index, text, record);
    updateWidest(index);
}

void EditorModel::PasteFromClipboard()
{
    if (!clipboard_)
        return;
    // Empty clipboard text changes nothing, and any selection stays.
    const std::string text = clipboard_->text();
    if (text.empty())
        return;
    if (selection_.hasAny()) {
        UpdateLockGuard lock(*this);
        DeleteSelection();
        --undoGroup_; // the pasted text joins the deletion's undo step
    }

    // The clip lines are joined with CR LF, and breaks are ignored when compared. Clip lines "a\r"
    // and "b\r" give "a\r\r\nb\r", which matches clipboard text "a\r\nb\r\n". A match pastes whole
    // lines with their attribute records.
    std::string clip;
    for (std::size_t i = 0; i < clipTexts_.size(); ++i)
        clip += (i > 0 ? "\r\n" : "") + clipTexts_[i];
    const bool fromLineClip = !clipTexts_.empty() && sameIgnoringBreaks(text, clip);
    {
        UpdateLockGuard lock(*this);
        // Paired with the decrement above: with a selection, the counter ends where the deletion
        // left it.
        ++undoGroup_;
        if (fromLineClip) {
            // Whole lines go before an existing line, also from a free caret below the text.
            caret_.row = std::clamp(caret_.row, 0, LineCount() - 1);
            const int count = static_cast<int>(clipTexts_.size());
            // Every clip line but the last goes in directly, the caret row moving down so each
            // line lands below the one before.
            for (int i = 0; i + 1 < count; ++i) {
                insertClipLine(caret_.row, clipTexts_[static_cast<std::size_t>(i)], clipAttrs_[static_cast<std::size_t>(i)]);
                caret_.row += 1;
            }
            // The last line goes through InsertLine and its event. An empty last line is not
            // inserted; only the undo state is announced.
            if (!clipTexts_.back().empty()) {
                InsertLine(caret_.row, clipTexts_.back(), clipAttrs_.back());
                caret_.row += 1;
            } else {
                fireUndoChange(undo_.canUndo(), false);
            }
            // Repaint starts at the caret row minus the number of clip lines.
            markRepaintFrom(caret_.row - count);
        } else {
            // Text path: the first line is inserted at the caret, ended by a CR. Middle lines go
            // in as whole lines with the attribute record of the caret's row. The last line is
            // inserted at the caret. "x\r\ny\r\nz" gives insertText("x\r"), a line "y\r", then
            // insertText("z").
            const std::vector<std::string> lines = splitLines(text);
            // text is not empty here, so back() is valid. splitLines returns at least one line for
            // any non-empty text ("\n" gives one empty line).
            const bool endsWithBreak = text.back() == '\r' || text.back() == '\n';
            if (lines.size() > 1) {
                insertText(lines.front() + '\r', false);
                for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
                    insertClipLine(caret_.row, lines[i] + '\r', lines_.attr(caret_.row));
                    caret_.row += 1;
                }
            }
            insertText(endsWithBreak ? lines.back() + '\r' : lines.back(), false);
            fireUndoChange(undo_.canUndo(), false);
        }
    }
    // When the caret is within two rows of the bottom, the view scrolls so the caret sits second
    // from the bottom. With 20 visible rows and the caret on row 30, topRow_ becomes 12, followed
    // by a full refresh.
    if (caret_.row + 2 > topRow_ + visibleRows_) {
        topRow_ = std::max(caret_.row - visibleRows_ + 2, 0);
        requestRefresh(true);
    } else {
        requestRefresh(false);
    }
    if (observer_) {
        observer_->extentChanged();
        observer_->caretMoved();
    }
}

} // namespace zadariv
