/*
 * Carries out the caret and editing keys on an EditorModel without any window. Caret moves go
 * through the model's stepLeft, stepRight and setCaret. The word moves build on caretLeft and
 * caretRight and test each position with isWordAt, isDoubleByteAt and isCrAt against the line's
 * display form, with free caret movement switched off while they run. Deletions rebuild a line's
 * bytes, hand them to ReplaceLine, cut the same byte range from the colour list and reflow the
 * line, each in a new undo group. caretMoved then brings the stream selection up to date after a
 * move.
 */
#include "editor/view/edit_keys.h"

#include "editor/model/display_form.h"
#include "editor/model/editor_model.h"
#include "store/cp932.h"

#include <algorithm>
#include <optional>

namespace zadariv {
namespace {

// Switches free caret movement off for the lifetime of the guard.
class NoFreeCaret {
public:
    explicit NoFreeCaret(EditorModel& model) : model_(model), saved_(model.Options())
    {
        model.setOptions(saved_ & ~static_cast<TAFEditOptions>(aoFreeCaret));
    }
    // Restores the whole saved option word, so any other option changed while the guard lives is
    // set back too; copying is deleted so the restore happens exactly once.
    ~NoFreeCaret() { model_.setOptions(saved_); }
    NoFreeCaret(const NoFreeCaret&) = delete;
    NoFreeCaret& operator=(const NoFreeCaret&) = delete;

private:
    EditorModel& model_;
    TAFEditOptions saved_;
};

} // namespace

void changeLineAttr(EditorModel& model, int row, const LineAttrRecord& record)
{
    // The colour list is copied out first and put back on the new line afterwards; a line with no
    // list (null here) gets none.
    std::optional<TColAttrList> colours;
    if (const TColAttrList* existing = model.existingColAttrs(row))
        colours = *existing;
    const Position caret = model.caret();
    // The copy goes in at row, pushing the old line to row + 1, which is then deleted; the caret
    // is saved and set back so it ends where it was, whatever these two edits do to it.
    model.InsertLine(row, model.GetLine(row), record);
    model.DeleteLine(row + 1);
    if (colours)
        model.LineColAttrs(row) = std::move(*colours);
    model.setCaret(caret);
}

void EditKeys::caretLeft() { model_.setCaret(model_.stepLeft(model_.caret())); }

void EditKeys::caretRight() { model_.setCaret(model_.stepRight(model_.caret())); }

bool EditKeys::isWordAt(Position position) const
{
    if (position.row < 0 || position.row >= model_.LineCount())
        return false;
    const std::string form = model_.displayFormOf(position.row);
    if (position.column < 0 || position.column >= static_cast<int>(form.size()))
        return false;
    // A trail byte of a double-byte CP932 character can fall in the letter range, so an
    // alphanumeric byte counts only when it is not a trail byte.
    const auto byte = static_cast<unsigned char>(form[static_cast<std::size_t>(position.column)]);
    const bool alnum = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    return alnum && !isTrailAt(form, position.column);
}

bool EditKeys::isDoubleByteAt(Position position) const
{
    if (position.row < 0 || position.row >= model_.LineCount())
        return false;
    const std::string form = model_.displayFormOf(position.row);
    return isLeadAt(form, position.column) || isTrailAt(form, position.column);
}

bool EditKeys::isCrAt(Position position) const
{
    if (position.row < 0 || position.row >= model_.LineCount())
        return false;
    const std::string form = model_.displayFormOf(position.row);
    return position.column >= 0 && position.column < static_cast<int>(form.size()) &&
           form[static_cast<std::size_t>(position.column)] == '\r';
}

void EditKeys::wordLeft()
{
    NoFreeCaret guard(model_);
    const Position origin{0, 0};
    // The first step left always happens; if it lands on a double-byte character, that character
    // is the whole word move.
    caretLeft();
    if (isDoubleByteAt(model_.caret()))
        return;
    // Each step must make progress, or the loops end.
    const auto stepBack = [&] {
        const Position before = model_.caret();
        caretLeft();
        return model_.caret() != before;
    };
    // Skips back over spaces and punctuation until a word, a double-byte character, a line end or
    // the start of the text.
    while (model_.caret() != origin && !isWordAt(model_.caret()) && !isDoubleByteAt(model_.caret()) &&
           !isCrAt(model_.caret()))
        if (!stepBack())
            break;
    // On a line end the caret steps once more to the left instead of scanning back through a word.
    if (isCrAt(model_.caret())) {
        caretLeft();
    } else {
        // Runs back past the word's first letter; the step right below returns onto it, except at
        // the origin, which may itself be the word's first letter.
        while (model_.caret() != origin && isWordAt(model_.caret()))
            if (!stepBack())
                break;
    }
    if (model_.caret() != origin)
        caretRight();
}

void EditKeys::wordRight()
{
    NoFreeCaret guard(model_);
    // A double-byte character is a word by itself: one step passes it.
    if (isDoubleByteAt(model_.caret())) {
        caretRight();
        return;
    }
    const auto stepOn = [&] {
        const Position before = model_.caret();
        caretRight();
        return model_.caret() != before;
    };
    // Skips the rest of the current word, then one line end, then the gap up to the next word,
    // double-byte character or line end.
    while (isWordAt(model_.caret()))
        if (!stepOn())
            return;
    if (isCrAt(model_.caret()))
        caretRight();
    while (!isCrAt(model_.caret()) && !isDoubleByteAt(model_.caret()) && !isWordAt(model_.caret()))
        if (!stepOn())
            return;
}

void EditKeys::caretUp()
{
    Position caret = model_.caret();
    if (caret.row > 0) {
        --caret.row;
        model_.setCaret(caret);
    }
}

void EditKeys::caretDown()
{
    Position caret = model_.caret();
    // Rows past the last line are reached only with free caret.
    if (caret.row < model_.LineCount() - 1 || model_.hasOption(aoFreeCaret)) {
        ++caret.row;
        model_.setCaret(caret);
    }
}

void EditKeys::pageUp()
{
    Position caret = model_.caret();
    // Already at the top with the caret on the first row, nothing moves; otherwise view and caret
    // go up by the visible rows, floored at 0: top 5, caret 8 and 20 visible give 0 and 0.
    if (model_.topRow() == 0 && caret.row == 0)
        return;
    const int visible = model_.visibleRows();
    model_.setTopRow(std::max(0, model_.topRow() - visible));
    caret.row = std::max(0, caret.row - visible);
    model_.setCaret(caret);
}

void EditKeys::pageDown()
{
    Position caret = model_.caret();
    const int lines = model_.LineCount();
    if (model_.topRow() >= lines || caret.row == lines - 1)
        return;
    const int visible = model_.visibleRows();
    caret.row += visible;
    int top = model_.topRow() + visible;
    // Without free caret, the caret stops on the last line and the view at the last full page: 50
    // lines, 20 visible, top 25 and caret 30 give caret 49 and top 30 instead of 50 and 45.
    if (!model_.hasOption(aoFreeCaret)) {
        caret.row = std::min(caret.row, lines - 1);
        top = std::min(top, std::max(0, lines - visible));
    }
    model_.setTopRow(top);
    model_.setCaret(caret);
}

void EditKeys::home(bool ctrl)
{
    if (ctrl) {
        model_.setCaret({model_.indent(0), 0});
        return;
    }
    Position caret = model_.caret();
    // Rows past the text, reachable with free caret, have no indent, so the caret goes to column
    // 0.
    caret.column = caret.row < model_.LineCount() ? model_.indent(caret.row) : 0;
    model_.setCaret(caret);
}

void EditKeys::end(bool ctrl)
{
    if (ctrl) {
        const int last = model_.LineCount() - 1;
        // Ctrl+End goes to the last line, at its indent plus its length with tabs expanded at the
        // model's tab size.
        model_.setCaret({model_.indent(last) + expandedLength(model_.GetLine(last), model_.TabSize()), last});
        return;
    }
    Position caret = model_.caret();
    if (caret.row >= model_.LineCount())
        return;
    // A hard line gets one less than its display form's length, which keeps the caret off that
    // form's last cell.
    caret.column = static_cast<int>(model_.displayFormOf(caret.row).size()) - (model_.isHardLine(caret.row) ? 1 : 0);
    model_.setCaret(caret);
}

bool EditKeys::deleteKey()
{
    if (model_.ReadOnly())
        return false;
    if (model_.selection().hasAny()) {
        model_.newUndoGroup();
        model_.DeleteSelection();
        return true;
    }
    const Position caret = model_.caret();
    if (caret.row < 0 || caret.row >= model_.LineCount())
        return false;
    const std::string form = model_.displayFormOf(caret.row);
    // There is nothing to delete at or past the end of the display form, nor when the caret's byte
    // offset lies past the line's text.
    if (caret.column >= static_cast<int>(form.size()))
        return false;
    const int row = caret.row;
    std::string text = model_.GetLine(row);
    // A caret inside the indent deletes the first character after it: the column is raised to the
    // indent before it is turned into a byte offset.
    const int offset = std::max(0, model_.offsetOf({std::max(caret.column, model_.indent(row)), row}));
    if (offset >= static_cast<int>(text.size()))
        return false;
    // Takes the whole character's length, so both bytes of a double-byte character go.
    const auto count = static_cast<int>(cp932::characterLength(text, static_cast<std::size_t>(offset)));
    text.erase(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    model_.newUndoGroup();
    // When ReplaceLine returns false, the key still counts as handled and the colour list is left
    // as it was.
    if (!model_.ReplaceLine(row, std::move(text)))
        return true;
    if (const TColAttrList* existing = model_.existingColAttrs(row); existing != nullptr) {
        TColAttrList& colours = model_.LineColAttrs(row);
        // The same byte range is cut from the colour list, clamped to its size: size 3, offset 2
        // and count 2 remove only index 2.
        const auto from = std::min(colours.size(), static_cast<std::size_t>(offset));
        const auto to = std::min(colours.size(), from + static_cast<std::size_t>(count));
        colours.erase(colours.begin() + static_cast<std::ptrdiff_t>(from), colours.begin() + static_cast<std::ptrdiff_t>(to));
    }
    model_.LineAttr(row).repaint = 1;
    model_.ReflowLine(row);
    return true;
}

void EditKeys::backspace()
{
    if (model_.selection().hasAny()) {
        model_.newUndoGroup();
        deleteKey();
        return;
    }
    if (model_.caret() == Position{0, 0})
        return;
    // Backspace is a step left followed by the Delete key's action on the character now under the
    // caret.
    model_.newUndoGroup();
    caretLeft();
    deleteKey();
}

bool EditKeys::outdent()
{
    const Position caret = model_.caret();
    if (model_.ReadOnly() || caret == Position{0, 0} || !model_.hasOption(aoAutoFormat) ||
        caret.row >= model_.LineCount() || caret.column != model_.indent(caret.row) || model_.indent(caret.row) == 0)
        return false;
    const int row = caret.row;
    LineAttrRecord changed = model_.LineAttr(row);
    // Takes one tab step off, floored at 0: indent 6 with tab size 4 becomes 2, and indent 3
    // becomes 0.
    changed.indent = static_cast<std::int16_t>(std::max(0, indentOf(changed) - model_.TabSize()));
    changed.repaint = 1;
    model_.newUndoGroup();
    // Going through changeLineAttr makes the change undoable; the caret then follows to the new
    // indent.
    changeLineAttr(model_, row, changed);
    model_.setCaret({indentOf(changed), row});
    return true;
}

void EditKeys::escape()
{
    model_.selection().Collapse();
    model_.selection().ClearLines();
}

void EditKeys::caretMoved(bool extend)
{
    TSelArea& selection = model_.selection();
    if (extend) {
        // Anchor A is the end that moves; without extend, a stream selection shrinks to an empty
        // one at the caret, and when there is none the selection is left as it is.
        selection.SetAnchorA(model_.clampToText(model_.caret()));
    } else if (selection.HasStream()) {
        const Position caret = model_.clampToText(model_.caret());
        selection.SetAnchorA(caret);
        selection.SetAnchorB(caret);
    }
}

} // namespace zadariv
