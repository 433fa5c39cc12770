/*
 * Holds the text as a store of lines, each with an attribute record and an optional per-byte
 * colour list, and edits it through three primitives: InsertLine, DeleteLine and replaceLine. Each
 * primitive lets the observer see, rewrite or refuse the line, records an undo entry, and updates
 * caret, widest-line and repaint bookkeeping. Higher operations such as insertText and
 * DeleteSelection open an undo group by bumping undoGroup_ and then compose the primitives, so
 * that Undo and Redo replay the whole group through replayEntry straight onto the store, bypassing
 * the primitives. While updateLock_ is set, refresh and caret notifications are held back. Handler
 * nesting is tracked through lineHandlers_, changeHandlers_ and the HandlerText depth.
 */
#include "editor/model/editor_model.h"

#include "editor/model/joined_text.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace zadariv {

// The model starts with one empty line, because the text always keeps at least one line and
// DeleteLine refuses to remove the last.
EditorModel::EditorModel()
{
    // The break tables are set before setOptions, so the breaker is fully configured once the
    // default options are pushed to it.
    breaker_.setBanHead(defaultBanHead());
    breaker_.setBanEnd(defaultBanEnd());
    setOptions(options_);
    lines_.append(std::string_view(), InitLineAttr(false, 0, defWrapPos_));
}

// ---- Properties

void EditorModel::setOptions(TAFEditOptions options)
{
    // Japanese line-break rules and word wrap follow the option bits each time the options are
    // set.
    options_ = options;
    breaker_.setJapaneseRules(hasOption(aoJpnBanBreak));
    breaker_.setWordWrap(hasOption(aoWordWrap));
}

// Lines whose wrap position equals the old default follow the new one, and lines with a value of
// their own keep it. For example, with the default going from 80 to 100, a line at 80 becomes 100
// and a line at 60 stays. The clamp to 1..0x7FFF keeps the value within the int16 field.
void EditorModel::setDefWrapPos(int wrapPos)
{
    wrapPos = std::clamp(wrapPos, 1, 0x7FFF);
    for (int row = 0; row < LineCount(); ++row) {
        if (lines_.attr(row).wrapPos == defWrapPos_)
            lines_.attr(row).wrapPos = static_cast<std::int16_t>(wrapPos);
    }
    defWrapPos_ = wrapPos;
}

// Only lines still using the old default background take the new colour, in the same way as wrap
// positions.
void EditorModel::setBackgroundColor(Color color)
{
    for (int row = 0; row < LineCount(); ++row) {
        if (lines_.attr(row).background == color_)
            lines_.attr(row).background = color;
    }
    color_ = color;
    requestRefresh(true);
}

// Indent and wrap position are clamped to 0..0x7FFF to fit their int16 fields, so a negative
// indent is stored as 0.
LineAttrRecord EditorModel::InitLineAttr(bool repaint, int indent, int wrapPos) const
{
    LineAttrRecord record;
    record.fontColor = fontColor_;
    record.background = color_;
    record.indent = static_cast<std::int16_t>(std::clamp(indent, 0, 0x7FFF));
    record.wrapPos = static_cast<std::int16_t>(std::clamp(wrapPos, 0, 0x7FFF));
    record.repaint = repaint ? 1 : 0;
    return record;
}

std::string EditorModel::displayFormOf(int row) const
{
    return displayForm(lines_.text(row), indent(row), tabSize_);
}

// Returns the stored text itself when there is no indent and no tab, so no copy is made. Otherwise
// the view points into buffer and is only usable while buffer stays unchanged.
std::string_view EditorModel::displayFormOf(int row, std::string& buffer) const
{
    const std::string_view text = lines_.text(row);
    if (indent(row) == 0 && text.find('\t') == std::string_view::npos)
        return text;
    buffer = displayForm(text, indent(row), tabSize_);
    return buffer;
}

// The view into the store is returned only when the line store says it survives later edits;
// otherwise the text is copied into copy and the view refers to that.
std::string_view EditorModel::textThatOutlivesEdits(int row, std::string& copy) const
{
    const std::string_view text = lines_.text(row);
    if (lines_.outlivesEdits(text))
        return text;
    copy.assign(text);
    return copy;
}

// ---- Bookkeeping

void EditorModel::record(UndoKind kind, int row, const LineAttrRecord& newAttr, const LineAttrRecord& oldAttr,
                         std::string_view newText, std::string_view oldText)
{
    // lineEdits_ counts every recorded edit, and replaceLine compares it before and after change()
    // to tell whether the handler edited through the primitives.
    ++lineEdits_;
    if (lineHandlers_ > 0)
        ++handlerEdits_;
    // Each entry carries the caret at the time of the edit, and replayEntry restores that caret on
    // undo or redo.
    if (recordUndo_)
        undo_.RecordEntry(undoGroup_, row, newAttr, oldAttr, newText, oldText, kind, caret_);
}

void EditorModel::fireUndoChange(bool canUndo, bool canRedo)
{
    if (observer_)
        observer_->undoChange(canUndo, canRedo);
}

void EditorModel::markRepaint(int row)
{
    // Invalid rows are ignored, so callers may pass a row computed from LineCount() without
    // checking it.
    if (lines_.valid(row))
        lines_.attr(row).repaint = 1;
}

// Keeps the lowest row asked for, and negative rows count as 0. INT_MAX, as set by
// clearRepaintFromRow, means that no row is pending.
void EditorModel::markRepaintFrom(int row) { repaintFrom_ = std::min(repaintFrom_, std::max(row, 0)); }

void EditorModel::clearRepaintFromRow() { repaintFrom_ = INT_MAX; }

void EditorModel::noteShrink(int row, std::size_t newLength)
{
    // Only the widest line getting shorter or going can narrow the text; the new width
    // is found when it is next asked for.
    if (lines_.valid(row) && newLength < lines_.text(row).size()
        && static_cast<int>(lines_.text(row).size()) + 2 >= widest_)
        widestStale_ = true;
}

// Widths here are byte length plus 2. The full rescan runs only after noteShrink has marked the
// value stale, so it is a const method that writes widest_ and widestStale_.
int EditorModel::widestLineWidth() const
{
    if (widestStale_) {
        widestStale_ = false;
        widest_ = 0;
        for (int row = 0; row < LineCount(); ++row)
            widest_ = std::max(widest_, static_cast<int>(lines_.text(row).size()) + 2);
    }
    return widest_;
}

void EditorModel::updateWidest(int row)
{
    if (!lines_.valid(row))
        return;
    const int length = static_cast<int>(lines_.text(row).size());
    // This only ever grows widest_. Narrowing is left to noteShrink and the lazy rescan.
    if (length + 1 > widest_)
        widest_ = length + 2;
}

void EditorModel::requestRefresh(bool full)
{
    // While the update lock is held, refresh requests are dropped rather than queued.
    if (observer_ && !updateLock_)
        observer_->refreshNeeded(full);
}

// ---- Colour lists: every entry stays with its byte

void EditorModel::spliceColours(int row, int offset, int removeCount, const TColAttrList* inserted, int insertCount)
{
    // Lines without a colour list are left alone, so callers need not check for one first.
    TColAttrList* list = lines_.colours(row);
    if (!list)
        return;
    const int size = static_cast<int>(list->size());
    // Both bounds are clamped so that the erase stays inside the list. For example, with size 10,
    // offset 8 and removeCount 5, only 2 entries are removed.
    offset = std::clamp(offset, 0, size);
    removeCount = std::clamp(removeCount, 0, size - offset);
    list->erase(list->begin() + offset, list->begin() + offset + removeCount);
    // A given list is copied in. Otherwise insertCount default entries are inserted, and a
    // negative count inserts nothing.
    if (inserted)
        list->insert(list->begin() + offset, inserted->begin(), inserted->end());
    else
        list->insert(list->begin() + offset, static_cast<std::size_t>(std::max(insertCount, 0)), ColAttr{});
    // Whatever the counts did, the list is finally trimmed or padded to one entry per byte of the
    // current text.
    fitColours(row);
}

std::unique_ptr<TColAttrList> EditorModel::colourSlice(int row, int offset, int count) const
{
    const TColAttrList* list = lines_.colours(row);
    // The slice always has count entries. Positions outside the source list, or all of them when
    // the line has no list, stay default; for example, offset -1 with count 3 leaves the first
    // entry default.
    auto slice = std::make_unique<TColAttrList>(static_cast<std::size_t>(std::max(count, 0)));
    if (!list)
        return slice;
    for (int i = 0; i < count; ++i) {
        const int from = offset + i;
        if (from >= 0 && from < static_cast<int>(list->size()))
            (*slice)[static_cast<std::size_t>(i)] = (*list)[static_cast<std::size_t>(from)];
    }
    return slice;
}

void EditorModel::fitColours(int row)
{
    // Keeps the colour list the same length as the text, dropping entries past the end or adding
    // defaults.
    if (TColAttrList* list = lines_.colours(row))
        list->resize(lines_.text(row).size());
}

// ---- Primitives

void EditorModel::insertLineDirect(int index, std::string_view text, const LineAttrRecord& record)
{
    // Every line inserted directly is marked for repaint, whatever the caller's record says.
    LineAttrRecord stored = record;
    stored.repaint = 1;
    lines_.insert(index, text, stored);
}

// Handlers get a string they may rewrite. Bytes of loaded text that a handler left alone
// are stored as they are, so cutting loaded lines copies nothing; any other text is read
// from the handler's string, as a handler may have changed the line it came from. The
// strings are kept for reuse, one per level of handlers calling primitives in turn.
EditorModel::HandlerText::HandlerText(EditorModel& model, std::string_view original)
    : depth_(model.handlerTextDepth_)
{
    // Each nesting depth gets one pair of strings, created the first time that depth is reached
    // and kept for reuse. The vector holds unique_ptr arrays, so pointers to the strings stay
    // valid when it grows. Slot 0 is the string the handler may rewrite, and slot 1 holds an
    // unchanged copy of what was offered.
    if (depth_ == model.handlerTexts_.size())
        model.handlerTexts_.push_back(std::make_unique<std::string[]>(2));
    text = &model.handlerTexts_[depth_][0];
    text->assign(original);
    std::string& offered = model.handlerTexts_[depth_][1];
    offered.assign(original);
    offered_ = &offered;
    ++depth_;
}

std::string_view EditorModel::HandlerText::settle(std::string_view original, const LineStore& lines) const
{
    // The original view is kept only when it points at stored text that outlives edits and the
    // handler left it byte for byte unchanged. Otherwise the result views the handler's string,
    // which stays valid until that depth is reused.
    if (lines.outlivesEdits(original) && *text == original)
        return original;
    return *text;
}

// Passing false skips the widest-line update and the extentChanged notice, so a run of appends
// leaves those to the caller.
void EditorModel::AppendLine(std::string_view text, const LineAttrRecord& record) { InsertLine(LineCount(), text, record, false); }

void EditorModel::InsertLine(int index, std::string_view text, const LineAttrRecord& record)
{
    InsertLine(index, text, record, true);
}

void EditorModel::InsertLine(int index, std::string_view text, const LineAttrRecord& record, bool asInsert)
{
    // Out-of-range indexes are clamped, so a too-large index appends and a negative one prepends.
    index = std::clamp(index, 0, LineCount());
    std::optional<HandlerText> own;
    if (observer_) {
        own.emplace(*this, text);
        {
            const InLineHandler inHandler(*this);
            // The observer's lineInsert may rewrite the text in place before it is stored.
            observer_->lineInsert(index, *own->text);
        }
        text = own->settle(text, lines_);
        if (own->rewritten())
            ++handlerEdits_;
    }
    // The entry is recorded with an empty old side, so undo removes the line and redo inserts
    // newText again.
    this->record(UndoKind::InsertLine, index, record, LineAttrRecord{}, text, std::string_view());
    insertLineDirect(index, text, record);
    if (asInsert) {
        updateWidest(index);
        if (!updateLock_ && observer_)
            observer_->extentChanged();
    }
    // A new edit always reports that nothing can be redone.
    fireUndoChange(undo_.canUndo(), false);
}

void EditorModel::DeleteLine(int index)
{
    // The text always keeps one line.
    if (!lines_.valid(index) || LineCount() == 1)
        return;
    if (observer_) {
        const InLineHandler inHandler(*this);
        observer_->lineDelete(index);
    }
    // The check is repeated because the lineDelete handler may itself have removed lines.
    if (!lines_.valid(index) || LineCount() == 1)
        return;
    // The old attribute record and text are recorded so that undo can insert the line again as it
    // was.
    record(UndoKind::DeleteLine, index, LineAttrRecord{}, lines_.attr(index), std::string_view(), lines_.text(index));
    // This is called before the erase so that the line's current length can still mark the widest
    // width stale.
    noteShrink(index, 0);
    lines_.erase(index);
    // A caret on the removed last row moves up onto the new last row.
    if (caret_.row > LineCount() - 1)
        caret_.row -= 1;
    if (observer_)
        observer_->extentChanged();
    fireUndoChange(undo_.canUndo(), false);
}

bool EditorModel::replaceLine(int index, std::string_view text, bool newGroup)
{
    // Returns false for an invalid row, or when the beforeChange handler refuses, and nothing is
    // recorded in either case.
    if (!lines_.valid(index))
        return false;
    bool canModify = true;
    std::optional<HandlerText> own;
    if (observer_) {
        own.emplace(*this, text);
        {
            const InLineHandler inHandler(*this);
            observer_->beforeChange(index, *own->text, canModify);
        }
        text = own->settle(text, lines_);
        if (own->rewritten())
            ++handlerEdits_;
    }
    // Validity is checked again because the handler may have removed the line while it was
    // deciding.
    if (!canModify || !lines_.valid(index)) {
        ++lineEdits_; // asked and refused: a later attempt may be answered differently
        ++handlerEdits_;
        return false;
    }
    // The record is copied before the edit, and the same record is stored on both sides of the
    // entry, since only the text changes here.
    const LineAttrRecord attr = lines_.attr(index);
    // What a change handler rewrites belongs to the edit that called it, also when it goes
    // through the public form, which otherwise opens a step of its own.
    if (newGroup && changeHandlers_ == 0)
        ++undoGroup_;
    // The entry is recorded before setText, while the old text view still refers to the line's
    // current bytes.
    record(UndoKind::ReplaceLine, index, attr, attr, text, lines_.text(index));
    lines_.attr(index).repaint = 1;
    noteShrink(index, text.size());
    // Without an observer text may be a piece of this very line: setText copies it first.
    lines_.setText(index, text);
    if (observer_) {
        // The edit counter taken here tells whether change() went through the primitives, which
        // record their own entries.
        const std::uint64_t editsBefore = lineEdits_;
        ++changeHandlers_;
        // The guard lowers changeHandlers_ on every way out of this block, including an exception
        // from change().
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{changeHandlers_};
        const InLineHandler inHandler(*this);
        observer_->change();
        // A rewrite through the primitives is recorded already; a second entry for it
        // would be replayed twice.
        if (lineEdits_ == editsBefore && lines_.valid(index) && lines_.text(index) != text)
            record(UndoKind::ReplaceLine, index, attr, attr, lines_.text(index), text);
    }
    fireUndoChange(undo_.canUndo(), false);
    return true;
}

bool EditorModel::ReplaceLine(int index, std::string_view text)
{
    // This opens its own undo group unless it is called from inside a change handler. It then fits
    // the colour list to the new length by trimming or padding only, with no splice.
    const bool replaced = replaceLine(index, text, true);
    if (replaced) {
        fitColours(index);
        updateWidest(index);
        requestRefresh(false);
    }
    return replaced;
}

void EditorModel::AppendEndLine(std::string_view text)
{
    // Each appended line becomes its own undo step, inheriting the last line's attribute record.
    ++undoGroup_;
    const LineAttrRecord record =
        LineCount() > 0 ? lines_.attr(LineCount() - 1) : InitLineAttr(true, 0, defWrapPos_);
    AppendLine(text, record);
    markRepaint(LineCount() - 1);
}

// ---- Positions

int EditorModel::offsetOf(Position position) const
{
    // An invalid row gives offset 0. Otherwise the display column, which includes the indent and
    // expanded tabs, is mapped back to a byte offset in the stored text.
    if (!lines_.valid(position.row))
        return 0;
    return DisplayColumnToOffset(displayFormOf(position.row), position.column, indent(position.row));
}

Position EditorModel::stepRight(Position from) const
{
    if (!lines_.valid(from.row))
        return {from.column + 1, from.row};
    const std::string form = displayFormOf(from.row);
    const int length = static_cast<int>(form.size());
    const int ind = indent(from.row);
    int c = from.column;
    // A caret inside the indent moves to the first text column in one step.
    if (c < ind) {
        c = ind;
    } else if (c < length) {
        const char byte = form[static_cast<std::size_t>(c)];
        // From a tab or fill byte, the rest of the fill run and one byte more are skipped, so a
        // tab is crossed in a single step.
        if (byte == '\t' || byte == kTabFill) {
            while (c < length && form[static_cast<std::size_t>(c)] == kTabFill)
                ++c;
            ++c;
        } else {
            // A double-byte character is crossed as a whole, two columns at once.
            c += isLeadAt(form, c) ? 2 : 1;
        }
    } else if (hasOption(aoFreeCaret)) {
        ++c;
    }
    // Without a free caret, reaching the end moves to the next line at its indent. For example, on
    // a 5-column line, a step from column 4 reaches 5 and lands on the next row's first text
    // column.
    if (c >= length && !hasOption(aoFreeCaret) && from.row + 1 < LineCount())
        return {indent(from.row + 1), from.row + 1};
    return {c, from.row};
}

Position EditorModel::stepLeft(Position from) const
{
    if (!lines_.valid(from.row))
        return {std::max(0, from.column - 1), from.row};
    const std::string form = displayFormOf(from.row);
    const int length = static_cast<int>(form.size());
    const int ind = indent(from.row);
    int c = from.column;
    if (c > ind) {
        if (c > length) {
            // Past the end of the line, a free caret steps back one column, and otherwise the
            // caret snaps to the last column.
            c = hasOption(aoFreeCaret) ? c - 1 : std::max(0, length - 1);
        } else {
            const char before = form[static_cast<std::size_t>(c - 1)];
            // Stepping back from a tab crosses its whole run of fill bytes.
            if (before == '\t' || before == kTabFill) {
                --c;
                while (c > 0 && form[static_cast<std::size_t>(c - 1)] == kTabFill)
                    --c;
            } else {
                c -= isTrailAt(form, c - 1) ? 2 : 1;
            }
        }
        return {c, from.row};
    }
    if (from.row > 0) {
        const int previous = from.row - 1;
        const std::string_view text = lines_.text(previous);
        // The caret moves to the end of the line above, one column short on a hard line so that it
        // stands before the '\r' kept in the text.
        const int end = indent(previous) + expandedLength(text, tabSize_) - (lines_.isHard(previous) ? 1 : 0);
        return {end, previous};
    }
    // At the indent of the first line there is nowhere further to go, so the caret stays there.
    return {ind, 0};
}

Position EditorModel::SnapToCharacter(Position position, bool reset)
{
    // snapLeft_ alternates between calls, so repeated snaps from a trail byte go left and right in
    // turn, and reset starts again with left.
    if (reset)
        snapLeft_ = true;
    if (!lines_.valid(position.row))
        return position;
    if (isTrailAt(displayFormOf(position.row), position.column)) {
        position.column += snapLeft_ ? -1 : 1;
        snapLeft_ = !snapLeft_;
    }
    return position;
}

Position EditorModel::clampToText(Position position) const
{
    position.row = std::clamp(position.row, 0, LineCount() - 1);
    const int length = static_cast<int>(displayFormOf(position.row).size());
    // The column may equal the display length, which is the position just past the last character.
    position.column = std::clamp(position.column, 0, length);
    return position;
}

// ---- Text operations

void EditorModel::InsertText(std::string_view text) { insertText(text, true); }

void EditorModel::insertText(std::string_view text, bool newGroup)
{
    // DeleteSelection opens the undo group itself, so the insertion joins the same step. The lock
    // keeps the deletion from sending its own refresh and caret notices.
    if (selection_.hasAny()) {
        UpdateLockGuard lock(*this);
        DeleteSelection();
    } else if (newGroup) {
        ++undoGroup_;
    }

    std::string filtered;
    filtered.reserve(text.size());
    // Control bytes below 32 are dropped, except tab and carriage return; for example, "a\nb" is
    // inserted as "ab".
    for (char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 32 || value == '\t' || value == '\r')
            filtered.push_back(byte);
    }

    // A caret below the text (free caret) first gets lines to stand on.
    if (caret_.row < 0)
        caret_.row = 0;
    // For example, with 3 lines and the caret on row 5, the last line is made hard, "\r" lines are
    // appended until there are 5, and one empty line becomes row 5. All of these join the current
    // undo group.
    if (caret_.row >= LineCount()) {
        const int last = LineCount() - 1;
        if (!lines_.isHard(last) && replaceLine(last, joinedText({lines_.text(last), "\r"}), false))
            fitColours(last);
        const LineAttrRecord record = lines_.attr(last);
        while (LineCount() < caret_.row)
            AppendLine("\r", record);
        AppendLine(std::string(), record);
        caret_.row = LineCount() - 1;
    }

    int row = caret_.row;
    std::string form = displayFormOf(row);
    int formLength = static_cast<int>(form.size());
    // A caret standing on tab fill bytes moves back to the start of the fill run.
    while (caret_.column > 0 && caret_.column < formLength && form[static_cast<std::size_t>(caret_.column - 1)] == kTabFill)
        --caret_.column;
    int offset = DisplayColumnToOffset(form, caret_.column, indent(row));
    // At or past the end of the line, a free-caret gap is filled with spaces, and the caret is
    // placed before the '\r' of a hard line.
    if (caret_.column >= formLength) {
        if (hasOption(aoFreeCaret) && caret_.column > formLength)
            filtered.insert(0, static_cast<std::size_t>(caret_.column - formLength), ' ');
        caret_.column = formLength - (lines_.isHard(row) ? 1 : 0);
        offset = DisplayColumnToOffset(form, caret_.column, indent(row));
    } else if (caret_.column < indent(row)) {
        caret_.column = indent(row);
        offset = DisplayColumnToOffset(form, caret_.column, indent(row));
    }
    // The offset is clamped so that the substr calls below stay within the stored text.
    offset = std::clamp(offset, 0, static_cast<int>(lines_.text(row).size()));

    // At the start of a continuation line the text goes to the end of the line above.
    if (row > 0 && !lines_.isHard(row - 1) && offset == 0) {
        row -= 1;
        offset = static_cast<int>(lines_.text(row).size());
        // The caret moves to the end of the line above, matching the new offset.
        caret_ = {indent(row) + expandedLength(lines_.text(row), tabSize_), row};
    }

    const std::string_view line = lines_.text(row);
    const int length = static_cast<int>(line.size());
    const int count = static_cast<int>(filtered.size());
    // Insert mode splices the text in. Overwrite mode replaces count bytes, and whatever runs past
    // the end extends the line.
    if (insertMode_) {
        const std::string changed = joinedText({line.substr(0, static_cast<std::size_t>(offset)), filtered,
                                                line.substr(static_cast<std::size_t>(offset))});
        if (replaceLine(row, changed, false))
            spliceColours(row, offset, 0, nullptr, count);
    } else {
        const int rest = length - offset;
        std::string changed;
        if (rest > count) {
            changed = line;
            changed.replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(count), filtered);
            // A double-byte character cut in half leaves its trail byte as a space.
            const int lastOverwritten = offset + count - 1;
            const int orphan = count > 0 && isLeadAt(line, lastOverwritten) ? 1 : 0;
            if (orphan)
                changed[static_cast<std::size_t>(lastOverwritten + 1)] = ' ';
            if (replaceLine(row, changed, false))
                spliceColours(row, offset, count + orphan, nullptr, count + orphan);
        } else {
            const bool hard = lines_.isHard(row);
            // The overwrite reaches the end of the line, so a hard line gets its '\r' back after
            // the new text, and the colour entries from offset up to that '\r' are replaced.
            changed = joinedText({line.substr(0, static_cast<std::size_t>(offset)), filtered, hard ? "\r" : ""});
            if (replaceLine(row, changed, false))
                spliceColours(row, offset, rest - (hard ? 1 : 0), nullptr, count);
        }
    }

    markRepaint(row);
    // Reflow runs before the caret steps, so that the steps follow the rewrapped lines.
    ReflowLine(row);
    updateWidest(row);

    // Free caret is turned off while stepping, so that the caret takes one step per character
    // counted by characterCount and wraps onto following lines instead of running past the line
    // end.
    const TAFEditOptions saved = options_;
    options_ &= ~static_cast<TAFEditOptions>(aoFreeCaret);
    for (int steps = characterCount(filtered); steps > 0; --steps)
        caret_ = stepRight(caret_);
    options_ = saved;

    if (!updateLock_) {
        if (observer_)
            observer_->caretMoved();
        requestRefresh(false);
    }
}

void EditorModel::DeleteSelection()
{
    // Without a selection there is nothing to delete: no undo step, no caret jump to a
    // stale anchor, and the text stays unedited.
    if (!selection_.hasAny())
        return;
    ++undoGroup_;
    // A stream selection, or a selection with no whole lines, is cut between its two positions;
    // otherwise whole lines are removed.
    if (selection_.HasStream() || !selection_.HasLines()) {
        Position s = selection_.SelStart();
        Position e = selection_.SelEnd();
        s.row = std::clamp(s.row, 0, LineCount() - 1);
        e.row = std::clamp(e.row, s.row, LineCount() - 1);
        // The lines strictly between the ends are deleted. For example, with s.row 2 and e.row 5,
        // rows 3 and 4 go and the old row 5 becomes row 3, which is s.row+1.
        for (int n = e.row - s.row - 1; n > 0; --n)
            DeleteLine(s.row + 1);
        if (e.row != s.row)
            e.row = s.row + 1;

        if (e.row == s.row) {
            const std::string form = displayFormOf(s.row);
            const std::string_view line = lines_.text(s.row);
            const int size = static_cast<int>(line.size());
            // Both offsets are clamped, with to never below from, so a reversed or overlong range
            // removes nothing or only up to the line end.
            const int from = std::clamp(DisplayColumnToOffset(form, s.column, indent(s.row)), 0, size);
            const int to = std::clamp(DisplayColumnToOffset(form, e.column, indent(s.row)), from, size);
            const std::string changed =
                joinedText({line.substr(0, static_cast<std::size_t>(from)), line.substr(static_cast<std::size_t>(to))});
            if (replaceLine(s.row, changed, true))
                spliceColours(s.row, from, to - from, nullptr, 0);
        } else {
            const std::string_view first = lines_.text(s.row);
            const std::string_view second = lines_.text(e.row);
            const int from = std::clamp(offsetOf(s), 0, static_cast<int>(first.size()));
            const int to = std::clamp(offsetOf(e), 0, static_cast<int>(second.size()));
            const int moved = static_cast<int>(second.size()) - to;
            // Colours are sliced only if either line has a list. The slice covers the tail of the
            // second line, which moves onto the first.
            auto movedColours = lines_.colours(e.row) || lines_.colours(s.row) ? colourSlice(e.row, to, moved) : nullptr;
            const std::string joined =
                joinedText({first.substr(0, static_cast<std::size_t>(from)), second.substr(static_cast<std::size_t>(to))});
            if (replaceLine(s.row, joined, false)) {
                if (movedColours)
                    lines_.ensureColours(s.row);
                if (movedColours)
                    spliceColours(s.row, from, static_cast<int>(lines_.text(s.row).size()), movedColours.get(), 0);
                // A final row is emptied and loses its colours rather than being deleted.
                if (e.row == LineCount() - 1) {
                    if (replaceLine(e.row, std::string_view(), false))
                        lines_.freeColours(e.row);
                } else {
                    DeleteLine(e.row);
                }
            }
            markRepaintFrom(s.row);
            for (int row = s.row; row < std::min(LineCount(), s.row + 2); ++row)
                markRepaint(row);
        }
        ReflowLine(s.row);
        // The caret goes to the selection start, and the view scrolls up if that row is above the
        // top.
        caret_ = s;
        topRow_ = std::min(caret_.row, topRow_);
        selection_.SetAnchorA(s);
        selection_.Collapse();
    } else {
        const int first = std::clamp(selection_.FirstLine(), 0, LineCount() - 1);
        const int last = std::clamp(selection_.LastLine(), first, LineCount() - 1);
        // Rows are handled bottom-up so that the indexes of rows still to be deleted do not shift.
        // The text's last row is emptied instead of deleted.
        for (int row = last; row >= first; --row) {
            if (row == LineCount() - 1) {
                lines_.freeColours(row);
                replaceLine(row, std::string_view(), false);
            } else {
                DeleteLine(row);
            }
        }
        markRepaintFrom(first);
        topRow_ = std::min(caret_.row, topRow_);
        // The caret moves up by the number of lines removed. For example, a caret on row 7 with
        // rows 2 to 4 deleted ends on row 4.
        caret_.row -= last - first + 1;
        if (caret_.row < 0)
            caret_ = {0, 0};
        caret_.row = std::min(caret_.row, LineCount() - 1);
        selection_.ClearLines();
    }
    if (!updateLock_) {
        if (observer_)
            observer_->caretMoved();
        requestRefresh(false);
    }
}

void EditorModel::SelectAll()
{
    // Line B at row 0 and line A at the last row cover every line.
    selection_.SetLineB(0);
    selection_.SetLineA(LineCount() - 1);
    updateLineSelectionExtents();
    notifySelectionChange();
    requestRefresh(true);
}

void EditorModel::placeCaret(Position position)
{
    // The caret is clamped onto existing text before the observer hears of it.
    caret_ = clampToText(position);
    if (observer_)
        observer_->caretMoved();
}

void EditorModel::Clear()
{
    // Clearing leaves one empty line, discards all undo history and resets widest and the caret.
    lines_.clear();
    blockAttrs_.clear();
    topRow_ = 0;
    lines_.append(std::string_view(), InitLineAttr(false, 0, defWrapPos_));
    undo_.ClearUndo();
    fireUndoChange(false, false);
    selection_.ClearLines();
    selection_.Collapse();
    widest_ = 0;
    widestStale_ = false;
    caret_ = {0, 0};
    if (observer_) {
        observer_->extentChanged();
        observer_->caretMoved();
    }
    requestRefresh(true);
}

void EditorModel::updateLineSelectionExtents()
{
    // Without whole lines selected, both extents read 0.
    if (!selection_.HasLines()) {
        selection_.maxIndent = 0;
        selection_.minWrapPos = 0;
        return;
    }
    // The largest indent and the smallest wrap position over the selected lines are gathered here.
    const int first = std::clamp(selection_.FirstLine(), 0, LineCount() - 1);
    const int last = std::clamp(selection_.LastLine(), first, LineCount() - 1);
    int maxIndent = 0;
    int minWrap = INT_MAX;
    for (int row = first; row <= last; ++row) {
        maxIndent = std::max(maxIndent, indent(row));
        minWrap = std::min(minWrap, static_cast<int>(lines_.attr(row).wrapPos));
    }
    selection_.maxIndent = maxIndent;
    selection_.minWrapPos = minWrap;
}

void EditorModel::notifySelectionChange()
{
    // The transition is computed before the observer check, so it is taken even when nobody
    // listens.
    const auto change = selection_.SelectionChange();
    if (!observer_)
        return;
    if (change == SelectionTransition::Appeared)
        observer_->select();
    else if (change == SelectionTransition::Vanished)
        observer_->disSelect();
}

// ---- Undo and redo replay whole groups directly on the lines

void EditorModel::deleteLineDirect(int index)
{
    // The observer hears of the deletion even if it then does not happen. Nothing is recorded for
    // undo, and there is no handler guard here.
    if (observer_)
        observer_->lineDelete(index);
    if (lines_.valid(index) && LineCount() > 1) {
        noteShrink(index, 0);
        lines_.erase(index);
    }
}

void EditorModel::keepCaretInText()
{
    if (caret_.row >= LineCount() && !hasOption(aoFreeCaret))
        caret_.row = LineCount() - 1;
    if (caret_.row < 0)
        caret_.row = 0;
}

void EditorModel::replayEntry(const TUndoBuffItem& item, Replay direction)
{
    // Undoing an insertion deletes and undoing a deletion inserts; a replacement puts
    // back the text and record of the side being returned to.
    const bool forwards = direction == Replay::Forwards;
    const std::string& text = forwards ? item.newText : item.oldText;
    const LineAttrRecord& record = forwards ? item.newAttr : item.oldAttr;
    switch (item.kind) {
    case UndoKind::InsertLine:
    case UndoKind::DeleteLine:
        if ((item.kind == UndoKind::InsertLine) == forwards) {
            // A copy is passed to lineInsert, so the handler's rewrite changes what is stored, not
            // the undo entry.
            std::string inserted = text;
            if (observer_)
                observer_->lineInsert(item.row, inserted);
            // The row is clamped so that a stale row still inserts at a valid place.
            const int at = std::clamp(item.row, 0, LineCount());
            lines_.insert(at, inserted, record);
            updateWidest(at);
        } else {
            deleteLineDirect(item.row);
        }
        break;
    case UndoKind::ReplaceLine:
        if (lines_.valid(item.row)) {
            noteShrink(item.row, text.size());
            lines_.setText(item.row, text);
            updateWidest(item.row);
            // Replacing drops the line's colour list, and the recorded attribute record returns
            // whole.
            lines_.freeColours(item.row);
            lines_.attr(item.row) = record;
        }
        break;
    }
    caret_ = item.caret;
}

void EditorModel::Undo()
{
    // Every consecutive entry of the newest group is replayed backwards, newest first.
    if (const TUndoBuffItem* entry = undo_.undoable()) {
        const int group = entry->group;
        while (entry && entry->group == group) {
            const TUndoBuffItem item = *entry;
            replayEntry(item, Replay::Backwards);
            undo_.stepBack();
            entry = undo_.undoable();
        }
        // After an undo there is always something to redo.
        fireUndoChange(undo_.hasUndo(), true);
    }
    keepCaretInText();
    // The view scrolls so the caret keeps a one-line margin. For example, with 20 visible rows,
    // top row 10 and the caret on row 29, the top becomes 11.
    if (caret_.row < topRow_)
        topRow_ = std::max(caret_.row - 1, 0);
    else if (caret_.row + 2 > topRow_ + visibleRows_)
        topRow_ = std::max(caret_.row - visibleRows_ + 2, 0);
    if (observer_) {
        observer_->extentChanged();
        observer_->caretMoved();
    }
    requestRefresh(true);
}

void EditorModel::Redo()
{
    bool replayed = false;
    if (const TUndoBuffItem* entry = undo_.redoable()) {
        const int group = entry->group;
        while (entry && entry->group == group) {
            const TUndoBuffItem item = *entry;
            replayEntry(item, Replay::Forwards);
            undo_.stepForward();
            entry = undo_.redoable();
            replayed = true;
        }
    }
    // The caret of the last replayed entry may stand on a line the entry itself removed.
    keepCaretInText();
    if (observer_) {
        observer_->extentChanged();
        observer_->caretMoved();
    }
    requestRefresh(true);
    // After any redo, undo is available; with nothing replayed, the current undo state is reported
    // and redo is shown as unavailable.
    if (replayed)
        fireUndoChange(true, undo_.hasRedo());
    else
        fireUndoChange(undo_.hasUndo(), false);
}

} // namespace zadariv
