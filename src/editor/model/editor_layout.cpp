// Re-cutting display lines after an edit, and the two keys that shape lines.
#include "editor/model/editor_model.h"

#include "editor/model/joined_text.h"

#include <algorithm>

namespace zadariv {

int EditorModel::cutWidth(int row) const
{
    return hasOption(aoAutoFormat) ? lines_.attr(row).wrapPos : 65535;
}

void EditorModel::prependColours(int row, std::unique_ptr<TColAttrList> moved, int oldLength)
{
    if (!moved)
        return;
    if (!lines_.colours(row))
        lines_.setColours(row, std::make_unique<TColAttrList>(static_cast<std::size_t>(std::max(oldLength, 0))));
    spliceColours(row, 0, 0, moved.get(), 0);
}

void EditorModel::appendColours(int row, std::unique_ptr<TColAttrList> moved, int oldLength)
{
    if (!moved)
        return;
    if (!lines_.colours(row))
        lines_.setColours(row, std::make_unique<TColAttrList>(static_cast<std::size_t>(std::max(oldLength, 0))));
    spliceColours(row, oldLength, 0, moved.get(), 0);
}

// The re-layout runs forward line by line until a hard line fits, the empty last line
// is reached or a line was deleted. Each step is recorded through the primitives.
void EditorModel::ReflowLine(int row) { reflowFrom(row); }

int EditorModel::reflowFrom(int row)
{
    while (lines_.valid(row)) {
        const ReflowStep step = reflowStep(row);
        if (step.last)
            return step.next;
        row = step.next;
    }
    return row;
}

EditorModel::ReflowStep EditorModel::reflowStep(int row)
{
    const int width = cutWidth(row);
    const int ind = indent(row);
    std::string formBuffer;
    const std::string_view form = displayFormOf(row, formBuffer);
    const int formLength = static_cast<int>(form.size());
    const std::string_view text = lines_.text(row);

    int next = row;
    const bool lastOrHard = row == LineCount() - 1 || lines_.isHard(row);
    switch (cutLongLine(row, form, width, ind, next)) {
    case LongCut::Cut:
        onlyCutsInPass_ = onlyCutsInPass_ && lastOrHard;
        return {next, false};
    case LongCut::Refused:
        onlyCutsInPass_ = false;
        return {row + 1, true};
    case LongCut::NotLong:
        break;
    }
    if (lines_.isHard(row) && breaker_.WrapPosition(form, width, ind + 2) >= formLength &&
        std::count(text.begin(), text.end(), '\r') == 1) {
        if (row == LineCount() - 1)
            AppendLine(std::string_view(), lines_.attr(row));
        return {row + 1, true};
    }
    if (text.empty()) {
        if (row != LineCount() - 1) {
            onlyCutsInPass_ = false;
            DeleteLine(row);
            markRepaintFrom(row);
            if (selection_.HasLines())
                selection_.ShrinkLines(row);
            return {row, true};
        }
        return {row + 1, true};
    }
    if (text.find('\r') != std::string_view::npos) {
        if (!reflowCrLine(row, form, width, ind)) {
            onlyCutsInPass_ = false;
            return {row + 1, true};
        }
        onlyCutsInPass_ = onlyCutsInPass_ && lastOrHard;
        return {row + 1, false};
    }
    onlyCutsInPass_ = false;
    if (!reflowSoftLine(row, form, width, ind, next))
        return {row + 1, true};
    return {next, false};
}

// Loading re-lays out every line in turn, the last one included (a file without a final
// line end ends in a soft line that may be a whole paragraph), each pass running on as
// far as it must. The
// passes that would start on lines already known to be laid out are skipped: a line
// whose step changed nothing and walked on stays laid out as long as neither it nor the
// line after it changes, and a step changes only its own line and those after it. Line
// by line, every pass in a long paragraph would walk the whole rest of it again; so
// would the pass after one that only cut a paragraph, unless cutPassIsSettled proves
// that walk would find every piece as it is.
void EditorModel::reflowEveryLine()
{
    int index = 0;   // the line whose turn it is
    int settled = 0; // lines from index up to here re-lay out without a change and walk on
    while (index < LineCount()) {
        int row = std::max(index, settled);
        int firstChange = -1;
        onlyCutsInPass_ = row == index;
        const std::uint64_t handlerEditsBefore = handlerEdits_;
        const LineAttrRecord recordBefore = lines_.attr(row);
        while (lines_.valid(row)) {
            const std::uint64_t before = lineEdits_;
            const ReflowStep step = reflowStep(row);
            if (lineEdits_ != before && firstChange < 0)
                firstChange = row;
            if (step.last)
                break;
            row = step.next;
        }
        if (firstChange < 0) {
            // Nothing changed: every pass starting up to the line where this one stopped
            // would walk the same way and stop there too.
            index = row + 1;
            settled = index;
        } else if (onlyCutsInPass_ && handlerEdits_ == handlerEditsBefore && cutPassIsSettled(index, row, recordBefore)) {
            index = row + 1;
            settled = index;
        } else {
            index += 1;
            settled = std::max(index, firstChange - 1); // the line before a change has a new neighbour
        }
    }
}

// Whether the passes starting on the lines after first would change nothing, after a pass
// from first to last that did nothing but cut one hard line (or the last) into pieces.
// The next pass's step on a piece joins it with the piece after it and looks for the break
// again. Without tabs and with one record for all, that joined form is a start of the
// form the cut looked at, so the break comes out the same when the joined form reaches
// as far as the break search can look, or when it is the whole rest the cut looked at.
bool EditorModel::cutPassIsSettled(int first, int last, const LineAttrRecord& record) const
{
    if (!onePassCut_ || breaker_.wordBreak || !lines_.valid(last) || !lines_.isHard(last))
        return false;
    LineAttrRecord wanted = record;
    wanted.repaint = 0;
    const int ind = indentOf(record);
    const int reach = cutWidth(first) + std::max(breaker_.wrapTrailBytes, 0) + 12;
    for (int row = first; row <= last; ++row) {
        LineAttrRecord mine = lines_.attr(row);
        mine.repaint = 0;
        const std::string_view text = lines_.text(row);
        if (mine != wanted || text.find('\t') != std::string_view::npos || (row < last && lines_.isHard(row)))
            return false;
        if (row + 1 < last && ind + text.size() + lines_.text(row + 1).size() < static_cast<std::size_t>(reach))
            return false;
    }
    return true;
}

// A line many times the wrap width (a pasted or loaded paragraph without line ends) is
// cut into all its display lines in one pass. Line by line, every step would move the
// whole remainder on and record it for undo, which is quadratic in the line's length.
// Each piece is judged on its own display form exactly as the line-by-line re-layout
// judges it; only the remainder near the end goes through the ordinary steps.
EditorModel::LongCut EditorModel::cutLongLine(int row, std::string_view form, int width, int ind, int& nextRow)
{
    const int margin = std::max(breaker_.wrapTrailBytes, 0) + 8;
    if (!onePassCut_ || breaker_.wordBreak || static_cast<int>(form.size()) <= 2 * width + margin)
        return LongCut::NotLong;
    // Line by line, the text a soft line passes on runs through the following lines of its
    // paragraph and is cut with their records. Here every piece takes this line's record,
    // which comes to the same only when the rest of the paragraph has it as well; otherwise
    // the ordinary step hands the text on and the next line is cut in one pass.
    if (row != LineCount() - 1 && !lines_.isHard(row)) {
        LineAttrRecord mine = lines_.attr(row);
        mine.repaint = 0;
        for (int next = row + 1; lines_.valid(next); ++next) {
            LineAttrRecord theirs = lines_.attr(next);
            theirs.repaint = 0;
            if (theirs != mine)
                return LongCut::NotLong;
            if (lines_.isHard(next))
                break;
        }
    }
    std::string copy;
    const std::string_view text = textThatOutlivesEdits(row, copy);
    const int length = static_cast<int>(text.size());
    std::vector<int> starts{0};
    std::string windowBuffer;
    while (length - starts.back() > width + margin) {
        // Cells are at least bytes, so this window reaches past every cell the search looks at.
        const std::string_view rest =
            text.substr(static_cast<std::size_t>(starts.back()), static_cast<std::size_t>(width + margin + 4));
        std::string_view window = rest;
        if (ind != 0 || rest.find('\t') != std::string_view::npos) {
            windowBuffer = displayForm(rest, ind, tabSize_);
            window = windowBuffer;
        }
        int cut = breaker_.WrapPosition(window, width, ind + 1);
        if (const auto cr = window.find('\r'); cr != std::string::npos)
            cut = std::min(cut, static_cast<int>(cr) + 1);
        int keep = std::clamp(DisplayColumnToOffset(window, cut, ind), 0, static_cast<int>(rest.size()));
        if (keep == 0)
            keep = charLengthAt(rest, 0);
        starts.push_back(starts.back() + keep);
    }
    if (starts.size() < 2)
        return LongCut::NotLong;

    const LineAttrRecord record = lines_.attr(row);
    const bool lastOrHard = row == LineCount() - 1 || lines_.isHard(row);
    const bool hasColours = lines_.colours(row) != nullptr;
    const int pieces = static_cast<int>(starts.size()) - 1; // the text before the last start
    const int tailStart = starts.back();
    auto piece = [&](int k) {
        return text.substr(static_cast<std::size_t>(starts[static_cast<std::size_t>(k)]),
                           static_cast<std::size_t>(starts[static_cast<std::size_t>(k) + 1] - starts[static_cast<std::size_t>(k)]));
    };
    const bool caretHere = caret_.row == row;
    const int caretOffset = caretHere ? DisplayColumnToOffset(form, caret_.column, ind) : 0;

    // Colour entries go with their piece.
    std::vector<std::unique_ptr<TColAttrList>> slices;
    if (hasColours) {
        starts.push_back(length);
        for (std::size_t k = 0; k + 1 < starts.size(); ++k)
            slices.push_back(colourSlice(row, starts[k], starts[k + 1] - starts[k]));
        starts.pop_back();
    }
    auto slice = [&](int k) { return hasColours ? std::move(slices[static_cast<std::size_t>(k)]) : nullptr; };

    if (!replaceLine(row, piece(0), false))
        return LongCut::Refused;
    if (hasColours)
        lines_.setColours(row, slice(0));
    for (int k = 1; k < pieces; ++k) {
        InsertLine(row + k, piece(k), record);
        if (hasColours) {
            lines_.setColours(row + k, slice(k));
            fitColours(row + k);
        }
        if (selection_.HasLines())
            selection_.GrowLines(row + k - 1);
    }
    const std::string_view tail = text.substr(static_cast<std::size_t>(tailStart));
    const int tailRow = row + pieces;
    auto insertTail = [&] {
        InsertLine(tailRow, tail, record);
        if (hasColours) {
            lines_.setColours(tailRow, slice(pieces));
            fitColours(tailRow);
        }
        if (selection_.HasLines())
            selection_.GrowLines(tailRow - 1);
    };
    if (lastOrHard) {
        insertTail();
    } else {
        const int tailLength = static_cast<int>(tail.size());
        const int oldLength = static_cast<int>(lines_.text(tailRow).size());
        const Position caretBefore = caret_;
        const std::string merged = joinedText({tail, lines_.text(tailRow)});
        if (caret_.row == tailRow) {
            const int offset = DisplayColumnToOffset(displayFormOf(tailRow), caret_.column, indent(tailRow));
            caret_ = {OffsetToDisplayColumn(merged, std::max(offset, 0) + tailLength, indent(tailRow), tabSize_), tailRow};
        }
        if (replaceLine(tailRow, merged, false)) {
            if (hasColours)
                prependColours(tailRow, slice(pieces), oldLength);
            else if (lines_.colours(tailRow))
                prependColours(tailRow, std::make_unique<TColAttrList>(static_cast<std::size_t>(tailLength)), oldLength);
            fitColours(tailRow);
        } else {
            // The next line refuses the last piece: it stays a line of its own, not lost.
            caret_ = caretBefore;
            if (caret_.row == tailRow)
                caret_.row += 1;
            insertTail();
        }
    }
    if (caretHere) {
        int k = pieces;
        while (k > 0 && caretOffset < starts[static_cast<std::size_t>(k)])
            --k;
        const std::string_view line = lines_.text(row + k);
        caret_ = {OffsetToDisplayColumn(line, caretOffset - starts[static_cast<std::size_t>(k)], ind, tabSize_), row + k};
    }
    for (int k = 0; k <= pieces; ++k)
        updateWidest(row + k);
    markRepaintFrom(row);
    nextRow = tailRow;
    return LongCut::Cut;
}

// A line that holds a CR: cut it at its break position, or right after its first CR
// when that comes first; the rest opens a new line or goes in front of the next one.
bool EditorModel::reflowCrLine(int row, std::string_view form, int width, int ind)
{
    int cut = breaker_.WrapPosition(form, width, ind + 1);
    const int afterCr = static_cast<int>(form.find('\r')) + 1;
    cut = std::min(cut, afterCr);

    std::string copy;
    const std::string_view text = textThatOutlivesEdits(row, copy);
    const int length = static_cast<int>(text.size());
    int keep = std::clamp(DisplayColumnToOffset(form, cut, ind), 0, length);
    if (keep == 0)
        keep = charLengthAt(text, 0); // a line always keeps at least one character
    const bool lastOrHard = row == LineCount() - 1 || lines_.isHard(row);
    if (keep >= length) {
        if (row == LineCount() - 1)
            AppendLine(std::string_view(), lines_.attr(row));
        return false;
    }
    const std::string_view rest = text.substr(static_cast<std::size_t>(keep));
    auto restColours = lines_.colours(row) || (!lastOrHard && lines_.colours(row + 1))
                           ? colourSlice(row, keep, length - keep)
                           : nullptr;

    if (lastOrHard) {
        if (!replaceLine(row, text.substr(0, static_cast<std::size_t>(keep)), false))
            return false;
        spliceColours(row, keep, length - keep, nullptr, 0);
        InsertLine(row + 1, rest, lines_.attr(row));
        if (restColours) {
            lines_.setColours(row + 1, std::move(restColours));
            fitColours(row + 1);
        }
        if (selection_.HasLines())
            selection_.GrowLines(row);
        markRepaintFrom(row + 1);
    } else {
        // The line that takes the text is stored first, so a refusal there loses nothing.
        const int oldLength = static_cast<int>(lines_.text(row + 1).size());
        if (!replaceLine(row + 1, joinedText({rest, lines_.text(row + 1)}), false))
            return false;
        if (!replaceLine(row, text.substr(0, static_cast<std::size_t>(keep)), false)) {
            replaceLine(row + 1, lines_.text(row + 1).substr(rest.size()), false);
            return false;
        }
        spliceColours(row, keep, length - keep, nullptr, 0);
        prependColours(row + 1, std::move(restColours), oldLength);
        updateWidest(row + 1);
    }
    if (caret_.row == row && caret_.column >= cut)
        caret_ = {caret_.column + indent(row + 1) - cut, row + 1};
    markRepaint(row);
    markRepaint(row + 1);
    return true;
}

// A soft line takes text from the next line when it has room, or passes its excess on.
bool EditorModel::reflowSoftLine(int row, std::string_view form, int width, int ind, int& nextRow)
{
    if (row == LineCount() - 1) {
        AppendLine(std::string_view(), lines_.attr(row));
        if (selection_.HasLines())
            selection_.GrowLines(row - 1);
    }
    // Read through references; every new text is built before the first line changes.
    const std::string_view text = lines_.text(row);
    const std::string_view next = lines_.text(row + 1);
    const int formLength = static_cast<int>(form.size());
    std::string joined;
    joined.reserve(form.size() + next.size());
    joined += form;
    if (next.find('\t') == std::string_view::npos)
        joined += next;
    else
        joined += ExpandTabs(next, tabSize_, TabExpansion::Fill);

    // A refused replacement leaves both lines and the caret as they were.
    const Position caretBefore = caret_;
    if (caret_.row == row + 1)
        caret_ = {caret_.column - indent(row + 1) + formLength, row};

    const int length = static_cast<int>(text.size());
    const int nextLength = static_cast<int>(next.size());
    if (static_cast<int>(joined.size()) < width) {
        auto moved = lines_.colours(row + 1) ? colourSlice(row + 1, 0, nextLength) : nullptr;
        if (!replaceLine(row, joinedText({text, next}), false)) {
            caret_ = caretBefore;
            return false;
        }
        appendColours(row, std::move(moved), length);
        fitColours(row);
        updateWidest(row);
        DeleteLine(row + 1);
        if (selection_.HasLines())
            selection_.ShrinkLines(row + 1);
        markRepaintFrom(row + 1);
        nextRow = row;
        return row + 1 < LineCount();
    }

    const int cut = breaker_.WrapPosition(joined, width, ind + 1);
    if (caret_.row == row && caret_.column >= cut)
        caret_ = {caret_.column + indent(row + 1) - cut, row + 1};
    int keep = std::clamp(DisplayColumnToOffset(joined, cut, ind), 0, length + nextLength);
    if (keep == 0)
        keep = charLengthAt(text, 0);

    // Bytes move between the two lines: the line that takes them is stored first, so that a
    // refusal there changes nothing; when the line that gives them refuses, the taker
    // gives them back. Either way no text is lost.
    if (keep > length) {
        const int pulled = keep - length;
        auto moved = lines_.colours(row + 1) || lines_.colours(row) ? colourSlice(row + 1, 0, pulled) : nullptr;
        const std::string rest(next.substr(static_cast<std::size_t>(pulled)));
        if (!replaceLine(row, joinedText({text, next.substr(0, static_cast<std::size_t>(pulled))}), false)) {
            caret_ = caretBefore;
            return false;
        }
        if (!replaceLine(row + 1, rest, false)) {
            replaceLine(row, lines_.text(row).substr(0, static_cast<std::size_t>(length)), false);
            caret_ = caretBefore;
            return false;
        }
        spliceColours(row + 1, 0, pulled, nullptr, 0);
        appendColours(row, std::move(moved), length);
    } else if (keep < length) {
        const int pushed = length - keep;
        auto moved = lines_.colours(row) || lines_.colours(row + 1) ? colourSlice(row, keep, pushed) : nullptr;
        std::string grown;
        grown.reserve(static_cast<std::size_t>(pushed + nextLength));
        grown.append(text, static_cast<std::size_t>(keep), std::string::npos);
        grown += next;
        const std::string kept(text.substr(0, static_cast<std::size_t>(keep)));
        if (!replaceLine(row + 1, grown, false)) {
            caret_ = caretBefore;
            return false;
        }
        if (!replaceLine(row, kept, false)) {
            replaceLine(row + 1, lines_.text(row + 1).substr(static_cast<std::size_t>(pushed)), false);
            caret_ = caretBefore;
            return false;
        }
        spliceColours(row, keep, pushed, nullptr, 0);
        prependColours(row + 1, std::move(moved), nextLength);
    }
    fitColours(row);
    fitColours(row + 1);
    updateWidest(row);
    updateWidest(row + 1);
    markRepaint(row);
    markRepaint(row + 1);
    nextRow = row + 1;
    return true;
}

void EditorModel::Enter()
{
    std::string prefix;
    if ((hasOption(aoAutoIndent) || hasOption(aoAutoJpnIndent)) && lines_.valid(caret_.row) &&
        !lines_.text(caret_.row).empty()) {
        const std::string_view text = lines_.text(caret_.row);
        const int size = std::min(caretOffset(), static_cast<int>(text.size()));
        int pos = 0;
        while (pos < size) {
            const char byte = text[static_cast<std::size_t>(pos)];
            if (byte == '\t' || byte == ' ')
                pos += 1;
            else if (hasOption(aoAutoJpnIndent) && byte == '\x81' && pos + 1 < static_cast<int>(text.size()) &&
                     text[static_cast<std::size_t>(pos + 1)] == '\x40')
                pos += 2;
            else
                break;
        }
        prefix = text.substr(0, static_cast<std::size_t>(std::min(pos, static_cast<int>(text.size()))));
    }
    const bool wasInsert = insertMode_;
    insertMode_ = true;
    if (!readOnly_) {
        const TAFEditOptions saved = options_;
        options_ &= ~static_cast<TAFEditOptions>(aoFreeCaret);
        InsertText("\r" + prefix);
        options_ = saved;
    }
    insertMode_ = wasInsert;
}

void EditorModel::Tab()
{
    ++undoGroup_;
    if (hasOption(aoAutoFormat) && lines_.valid(caret_.row) && caretOffset() == 0 && caret_.column >= indent(caret_.row)) {
        const int row = caret_.row;
        const LineAttrRecord before = lines_.attr(row);
        LineAttrRecord after = before;
        const int oldIndent = indentOf(before);
        const int newIndent = std::max(0, std::min(oldIndent + tabSize_, before.wrapPos - 8));
        after.indent = static_cast<std::int16_t>(newIndent);
        after.repaint = 1;
        record(UndoKind::ReplaceLine, row, after, before, lines_.text(row), lines_.text(row));
        fireUndoChange(undo_.canUndo(), false);
        // The caret stays on the first character, also when the indent hit its bound.
        caret_.column += newIndent - oldIndent;
        lines_.attr(row) = after;
        requestRefresh(false);
        if (observer_ && !updateLock_)
            observer_->caretMoved();
        return;
    }
    if (readOnly_)
        return;
    if (hasOption(aoTabToSp))
        InsertText(std::string(static_cast<std::size_t>(tabSize_ - caret_.column % tabSize_), ' '));
    else
        InsertText("\t");
}

} // namespace zadariv
