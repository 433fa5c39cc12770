#include "editor/view/preedit_layout.h"

#include <algorithm>

namespace zadariv {

PreeditLayout::PreeditLayout(const EditorModel& model, const std::vector<std::string>& characters, int rowLimit)
{
    const int lines = model.LineCount();
    const Position caret = model.caret();
    const int caretRow = std::clamp(caret.row, 0, lines - 1);
    // Text typed at the start of a continuation line joins the line above.
    int first = caretRow;
    if (first > 0 && !model.isHardLine(first - 1))
        first -= 1;
    // A stream selection in view of the caret (a reconversion) gives way to the
    // composition, as the commit will replace it.
    const TSelArea& selection = model.selection();
    const bool replacesSelection = selection.HasStream() && !selection.HasLines() &&
                                   selection.SelStart().row >= std::max(0, first - 8) &&
                                   selection.SelEnd().row <= caretRow && selection.SelEnd().row < lines;
    if (replacesSelection)
        first = std::min(first, selection.SelStart().row);
    // Re-cutting pulls text up from the rows below, so enough bytes are taken to fill the
    // rows wanted even when the rows below are short.
    const int width = std::max<int>(model.LineAttr(caretRow).wrapPos, 1) + model.breaker().wrapTrailBytes + 2;
    const long long budget = static_cast<long long>(std::max(rowLimit, 1) + 2) * width;
    long long taken = static_cast<long long>(model.GetLine(caretRow).size());
    int last = caretRow;
    while (last < lines - 1 && !model.isHardLine(last) && taken < budget) {
        ++last;
        taken += static_cast<long long>(model.GetLine(last).size());
    }
    const bool wholeParagraph = model.isHardLine(last);

    EditorModel scratch;
    scratch.setUndoMax(0);
    scratch.setOptions(model.Options());
    scratch.setTabSize(model.TabSize());
    scratch.setDefWrapPos(model.DefWrapPos());
    scratch.breaker() = model.breaker();
    scratch.setInsertMode(model.insertMode());
    for (int row = first; row <= last; ++row) {
        scratch.AppendLine(model.GetLine(row), model.LineAttr(row));
        if (const TColAttrList* colours = model.existingColAttrs(row))
            scratch.LineColAttrs(row - first + 1) = *colours;
    }
    scratch.DeleteLine(0); // the empty line a new model starts with
    scratch.setCaret({caret.column, caret.row - first});
    if (replacesSelection) {
        scratch.selection().SetAnchorA({selection.anchorA().column, selection.anchorA().row - first});
        scratch.selection().SetAnchorB({selection.anchorB().column, selection.anchorB().row - first});
    }

    std::string text;
    for (const std::string& character : characters)
        text += character;
    scratch.InsertText(text);

    // The composition ends where the caret stopped after it; it started its length
    // earlier in the paragraph's bytes.
    std::vector<int> rowStarts;
    int total = 0;
    for (int row = 0; row < scratch.LineCount(); ++row) {
        rowStarts.push_back(total);
        total += static_cast<int>(scratch.GetLine(row).size());
    }
    const Position end = scratch.caret();
    const int endRow = std::clamp(end.row, 0, scratch.LineCount() - 1);
    const int endOffset = rowStarts[static_cast<std::size_t>(endRow)] +
                          std::clamp(scratch.offsetOf(end), 0, static_cast<int>(scratch.GetLine(endRow).size()));
    int offset = std::max(0, endOffset - static_cast<int>(text.size()));

    // A paragraph that ended the text gains an empty last line when re-cut; the model
    // has it already after its hard line.
    int keep = scratch.LineCount();
    if (wholeParagraph)
        while (keep > 1 && !scratch.isHardLine(keep - 1))
            --keep;

    const auto place = [&](int paragraphOffset) {
        int row = static_cast<int>(std::upper_bound(rowStarts.begin(), rowStarts.end(), paragraphOffset) - rowStarts.begin()) - 1;
        row = std::clamp(row, 0, scratch.LineCount() - 1);
        const std::string_view line = scratch.GetLine(row);
        const int within = paragraphOffset - rowStarts[static_cast<std::size_t>(row)];
        // Past a hard line's CR means the start of the next row.
        return Cell{OffsetToDisplayColumn(line, within, scratch.indent(row), scratch.TabSize()), row + first};
    };
    start_ = place(offset);
    for (const std::string& character : characters) {
        placed_.push_back({place(offset), static_cast<int>(character.size())});
        offset += static_cast<int>(character.size());
    }

    firstRow_ = first;
    replacedRows_ = last - first + 1;
    for (int row = 0; row < keep; ++row) {
        lines_.emplace_back(scratch.GetLine(row));
        attrs_.push_back(scratch.LineAttr(row));
        const TColAttrList* colours = scratch.existingColAttrs(row);
        colours_.push_back(colours ? std::optional<TColAttrList>(*colours) : std::nullopt);
    }
}

const TColAttrList* PreeditLayout::colours(int index) const
{
    const auto& colours = colours_[static_cast<std::size_t>(index)];
    return colours ? &*colours : nullptr;
}

PreeditLayout::Source PreeditLayout::sourceOf(int viewRow) const
{
    if (viewRow < firstRow_)
        return {false, viewRow};
    if (viewRow < firstRow_ + rowCount())
        return {true, viewRow - firstRow_};
    return {false, viewRow - rowCount() + replacedRows_};
}

Cell PreeditLayout::cursorAt(int index) const
{
    if (placed_.empty())
        return start_;
    if (index < static_cast<int>(placed_.size()))
        return placed_[static_cast<std::size_t>(std::max(index, 0))].at;
    const Placed& last = placed_.back();
    return {last.at.column + last.cells, last.at.row};
}

} // namespace zadariv
