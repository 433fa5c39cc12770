/*
 * Handles input method composition for the editor. Committed text reaches the model through
 * insertTyped, or through replaceAroundCaret when the event replaces text near the caret. The
 * preedit is split into characters in composed_ and laid out from CP932 bytes in preeditLayout_
 * for drawing and scrolling. finishComposition forces a commit before the caret moves and keeps
 * the committed text in echo_, so that inputMethodEvent drops the same commit if it arrives again
 * right after. inputMethodQuery reports the caret's display line as UTF-16 text with cursor and
 * anchor indices, and syncInputMethod notifies the input method only when the caret or selection
 * has changed since it was last told.
 */
#include "editor/view/af_edit.h"

#include "editor/model/display_form.h"
#include "editor/view/input_method_line.h"
#include "store/cp932_codec.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include <algorithm>

namespace zadariv {

// ---- Input method

void TAFEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Read before setPreedit replaces preedit_, so it tells whether this event ends or changes a
    // composition that was already showing.
    const bool wasComposing = !preedit_.isEmpty();
    // A non-zero start with zero length still counts as a replacement and goes through
    // replaceAroundCaret with an empty range.
    const bool replaces = event->replacementLength() > 0 || event->replacementStart() != 0;
    const bool commits = replaces || !event->commitString().isEmpty();
    // Commits delivered during finishComposition's synchronous commit() call are collected here,
    // so they can be remembered as echo_.
    if (finishing_)
        finishedCommit_ += event->commitString();
    if (!echo_.isEmpty()) {
        // An echo is a bare commit equal to echo_ that arrives with no composition, no replacement
        // and no preedit, while echoAge_ is under 2000. For example, if finishComposition received
        // "ab", a later event committing only "ab" is swallowed here.
        const bool echo = !wasComposing && !replaces && event->preeditString().isEmpty() &&
                          event->commitString() == echo_ && echoAge_.elapsed() < 2000;
        // Any commit or new preedit ends the echo window, so only the first matching event can be
        // dropped.
        if (commits || !event->preeditString().isEmpty())
            echo_.clear();
        if (echo) {
            event->accept();
            return;
        }
    }
    // When read-only, the event is still accepted and the preedit is still updated below; only the
    // text change is skipped.
    if (replaces) {
        if (!model_.ReadOnly())
            replaceAroundCaret(event->replacementStart(), event->replacementLength(), event->commitString());
    } else if (!event->commitString().isEmpty()) {
        // Each commit gets its own undo group.
        model_.newUndoGroup();
        if (!model_.ReadOnly())
            insertTyped(event->commitString());
    }
    // An empty preedit string empties composed_ and drops preeditLayout_.
    setPreedit(event->preeditString(), event->attributes());
    if (wasComposing && preedit_.isEmpty() && !commits) {
        // A cancelled composition. Some input method frontends keep its text and commit
        // it when the focus leaves; a reset once they are done with this event makes
        // them forget it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again when the queued call runs, because a new composition may have
                // started or focus may have left in the meantime.
                if (preedit_.isEmpty() && hasFocus())
                    QGuiApplication::inputMethod()->reset();
            },
            Qt::QueuedConnection);
    }
    // Repaints while a preedit is shown, and once more when one has just been removed.
    if (wasComposing || !preedit_.isEmpty())
        viewport()->update();
    UpdateCaret();
    // Only while composing does the view follow the preedit cursor and tell the input method the
    // new rectangle, so that its candidate window moves with the text.
    if (!preedit_.isEmpty()) {
        scrollPreeditIntoView();
        if (hasFocus())
            emitInputMethodUpdate(Qt::ImCursorRectangle);
    }
    event->accept();
}

// Splits the preedit into characters, keeping a surrogate pair as one character, and records each
// character's first UTF-16 unit; attribute positions, which are given in units, are mapped onto
// these characters.
void TAFEdit::setPreedit(const QString& text, const QList<QInputMethodEvent::Attribute>& attributes)
{
    preedit_ = text;
    composed_.clear();
    for (qsizetype i = 0; i < text.size();) {
        // For example, "a", a surrogate pair and "b" give characters starting at units 0, 1 and 3.
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        composed_.push_back({text.mid(i, units), static_cast<int>(i), {}, {}, false});
        i += units;
    }
    // Returns the index of the first character that starts at or after the unit. A unit inside a
    // pair maps to the next character, and a unit past the end maps to composed_.size().
    const auto characterAt = [&](int unit) {
        int index = 0;
        while (index < static_cast<int>(composed_.size()) && composed_[static_cast<std::size_t>(index)].firstUnit < unit)
            ++index;
        return index;
    };
    // Without a Cursor attribute, the cursor sits visible after the last character.
    preeditCursor_ = static_cast<int>(composed_.size());
    preeditCursorVisible_ = true;
    for (const QInputMethodEvent::Attribute& attribute : attributes) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = characterAt(attribute.start);
            // A zero length hides the cursor but keeps its place.
            preeditCursorVisible_ = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (!format.isValid())
                continue;
            for (ComposedCharacter& character : composed_) {
                // A character belongs to the range by its first unit, with start included and
                // start + length excluded.
                if (character.firstUnit < attribute.start || character.firstUnit >= attribute.start + attribute.length)
                    continue;
                if (format.background().style() != Qt::NoBrush)
                    character.background = format.background().color();
                if (format.foreground().style() != Qt::NoBrush)
                    character.foreground = format.foreground().color();
                const QTextCharFormat::UnderlineStyle underline = format.underlineStyle();
                // Bold or wave-underlined characters count as thick, which marks them for
                // preeditFocusCell along with any set background.
                if (format.fontWeight() > QFont::Normal || underline == QTextCharFormat::WaveUnderline)
                    character.thick = true;
            }
        }
    }
    layOutPreedit();
}

// Encodes each composed character on its own, so each keeps its own bytes, and builds
// preeditLayout_ from the list.
void TAFEdit::layOutPreedit()
{
    if (composed_.empty()) {
        preeditLayout_.reset();
        return;
    }
    std::vector<std::string> bytes;
    int total = 0;
    for (const ComposedCharacter& character : composed_) {
        cp932::Encoded encoded = cp932::encode(character.text);
        if (!encoded.lossless()) {
            // The commit will hold "?"; while composing the character is shown as it is,
            // in the cells its glyph needs.
            const char32_t code = character.text.toUcs4().value(0);
            // Code points from 0x1100 up get a two-byte string and lower ones get one byte. An
            // empty text gives value(0) == 0 and so gets "?".
            encoded.bytes = code >= 0x1100 ? std::string("\x81\x48") : std::string("?");
        }
        total += static_cast<int>(encoded.bytes.size());
        bytes.push_back(std::move(encoded.bytes));
    }
    // The last argument is the visible row count plus the total bytes plus 2; for example, 30 rows
    // and 6 bytes give 38.
    preeditLayout_.emplace(model_, bytes, metrics_.visibleRows() + total + 2);
}

// Returns the cell of the first character with a background or the thick flag, or the preedit
// cursor's cell if there is none. It dereferences preeditLayout_ without a check, so callers test
// it first.
Cell TAFEdit::preeditFocusCell() const
{
    const auto& placed = preeditLayout_->characters();
    for (std::size_t i = 0; i < composed_.size() && i < placed.size(); ++i)
        if (composed_[i].background.isValid() || composed_[i].thick)
            return placed[i].at;
    return preeditLayout_->cursorAt(preeditCursor_);
}

void TAFEdit::scrollPreeditIntoView()
{
    if (!preeditLayout_)
        return;
    // The cursor and the cell after it, so a full-width character is seen whole.
    const Cell cell = preeditLayout_->cursorAt(preeditCursor_);
    // Scrolls as little as possible: with 20 rows, top 10 and the cursor on row 35, top becomes 16
    // so that row 35 is the last one shown.
    const int rows = std::max(1, metrics_.visibleRows());
    int top = model_.topRow();
    if (cell.row < top)
        top = cell.row;
    else if (cell.row > top + rows - 1)
        top = cell.row - rows + 1;
    setTopRowInternal(top);
    const int columns = std::max(1, metrics_.visibleColumns());
    // Two columns must fit: with 80 columns, left 0 and the cursor at column 79, 81 > 80 makes
    // left 1.
    int left = model_.leftColumn();
    if (cell.column < left)
        left = cell.column;
    else if (cell.column + 2 > left + columns)
        left = cell.column + 2 - columns;
    setLeftColumnInternal(left);
}

// Asks the input method to commit its preedit now, through inputMethodEvent, before an action that
// moves the caret.
void TAFEdit::finishComposition()
{
    if (preedit_.isEmpty())
        return;
    // Set only around the synchronous commit() call, so a commit that arrives later is not
    // collected.
    finishing_ = true;
    finishedCommit_.clear();
    QGuiApplication::inputMethod()->commit();
    finishing_ = false;
    if (!finishedCommit_.isEmpty()) {
        // Remembered so that the same commit, if the frontend sends it again, is dropped.
        echo_ = finishedCommit_;
        echoAge_.start();
    }
    if (!preedit_.isEmpty()) {
        // The input method kept its composition to itself: it is dropped, never typed.
        setPreedit(QString(), {});
        QGuiApplication::inputMethod()->reset();
        viewport()->update();
    }
}

// Notifies the platform input method and the inputMethodUpdated listeners with the same queries.
void TAFEdit::emitInputMethodUpdate(Qt::InputMethodQueries queries)
{
    QGuiApplication::inputMethod()->update(queries);
    emit inputMethodUpdated(queries);
}

void TAFEdit::syncInputMethod(bool always)
{
    // Without focus nothing is sent and told_ is kept, so the next call made with focus compares
    // against what was last sent.
    if (!hasFocus())
        return;
    const TSelArea& sel = model_.selection();
    // A snapshot of the caret, both anchors and both kinds of selection; passing always as true
    // sends an update even when it matches told_.
    const InputMethodState now{model_.caret(), sel.anchorA(), sel.anchorB(), sel.HasStream(), sel.HasLines()};
    if (!always && told_ == now)
        return;
    told_ = now;
    emitInputMethodUpdate(Qt::ImQueryInput | Qt::ImFont);
}

std::optional<InputMethodLine> TAFEdit::caretLineForInputMethod() const
{
    const int row = model_.caret().row;
    // A caret row outside the lines gives no line; callers then insert plainly or report empty
    // text.
    if (row < 0 || row >= model_.LineCount())
        return std::nullopt;
    std::string_view line = model_.GetLine(row);
    // A trailing carriage return is not shown to the input method.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // The caret offset is clamped into the line, so a caret beyond its end maps to the end.
    return InputMethodLine(line, std::clamp(model_.caretOffset(), 0, static_cast<int>(line.size())));
}

// A position on a row above the caret maps to 0 and one below maps to the line's length, so an
// anchor on another line is pulled to the line's edge; on the caret's row the model offset becomes
// a UTF-16 index.
int TAFEdit::inputMethodIndex(const InputMethodLine& line, Position position) const
{
    const int row = model_.caret().row;
    if (position.row < row)
        return 0;
    if (position.row > row)
        return static_cast<int>(line.text().size());
    return line.indexOfOffset(std::max(0, model_.offsetOf(position)));
}

void TAFEdit::replaceAroundCaret(int start, int length, const QString& text)
{
    const std::optional<InputMethodLine> line = caretLineForInputMethod();
    // With no caret line, the range is ignored and the text is inserted at the caret in a new undo
    // group.
    if (!line) {
        model_.newUndoGroup();
        insertTyped(text);
        return;
    }
    // The range counts UTF-16 units from the caret within the caret's display line.
    const int row = model_.caret().row;
    const int size = static_cast<int>(line->text().size());
    const int cursor = inputMethodIndex(*line, model_.caret());
    // For example, cursor 5, start -3 and length 2 give from 2 and to 4. Both are kept within
    // 0..size with to >= from, and a negative length counts as 0.
    const int from = std::clamp(cursor + start, 0, size);
    const int to = std::clamp(from + std::max(0, length), from, size);
    const std::string_view stored = model_.GetLine(row);
    // Turns a UTF-16 index back into a display column through its byte offset, the row's indent
    // and the tab size.
    const auto columnOf = [&](int index) {
        return OffsetToDisplayColumn(stored, line->offsetOfIndex(index), model_.indent(row), model_.TabSize());
    };
    const Position first{columnOf(from), row};
    const Position last{columnOf(to), row};

    const Position caret = model_.caret();
    TSelArea& sel = model_.selection();
    // The old selection's rows are repainted before the range replaces that selection.
    repaintSelectionRows();
    sel.ClearLines();
    // B at the start and A at the end make the range a stream selection, which the typed text
    // replaces.
    sel.SetAnchorB(first);
    sel.SetAnchorA(last);
    model_.setCaret(first);
    // Empty text only deletes; an empty range with empty text changes nothing.
    if (text.isEmpty()) {
        if (sel.HasStream())
            model_.DeleteSelection();
    } else {
        // Replacing is inserting, even in overwrite mode; the deletion of the range and
        // the new text undo together.
        const bool insert = model_.insertMode();
        model_.setInsertMode(true);
        insertTyped(text);
        model_.setInsertMode(insert);
    }
    sel.Collapse();
    // The caret keeps its place in the text: before a range after it, after the
    // characters that followed a range before it.
    if (cursor < from) {
        model_.setCaret(caret);
    } else if (cursor > to) {
        Position at = model_.caret();
        for (int i = to; i < cursor; ++i)
            at = model_.stepRight(at);
        model_.setCaret(at);
    }
    // Leaves no selection at the caret's new place.
    sel.SetAnchorA(model_.caret());
    sel.Collapse();
    caretMoved();
    model_.notifySelectionChange();
}

QVariant TAFEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        // A read-only model turns the input method off.
        return !model_.ReadOnly();
    case Qt::ImCursorRectangle: {
        QRect rect = caretRect();
        // While composing, the rectangle is one pixel wide and one font height tall at the focus
        // cell, which is given in viewport coordinates.
        if (preeditLayout_) {
            // The candidate window follows the segment being converted.
            const Cell cell = preeditFocusCell();
            rect = QRect(metrics_.columnX(cell.column, model_.leftColumn()), metrics_.rowY(cell.row, model_.topRow()),
                         1, metrics_.fontHeight);
        }
        rect.setWidth(std::max(rect.width(), 1));
        // Mapped from viewport to widget coordinates, which are the ones the query is answered in.
        return QRect(viewport()->mapTo(this, rect.topLeft()), rect.size());
    }
    case Qt::ImFont:
        return renderer_.font();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
        // These cases fall through to the line text computed below.
        break;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }

    // The text around the caret is its display line (near the caret when that is very
    // long); positions count UTF-16 units in it.
    // The anchor is the selection's other end, taken to the line's edge when it lies on
    // another line, so the current selection is always the text between the two.
    const std::optional<InputMethodLine> line = caretLineForInputMethod();
    if (!line)
        return query == Qt::ImCursorPosition || query == Qt::ImAnchorPosition ? QVariant(0) : QVariant(QString());
    const int cursor = inputMethodIndex(*line, model_.caret());
    const TSelArea& sel = model_.selection();
    // Without a stream selection, the anchor equals the cursor and the current selection is empty.
    const int anchor = sel.HasStream() ? inputMethodIndex(*line, sel.anchorB()) : cursor;
    switch (query) {
    case Qt::ImSurroundingText:
        return line->text();
    case Qt::ImCursorPosition:
        return cursor;
    case Qt::ImAnchorPosition:
        return anchor;
    case Qt::ImCurrentSelection:
        // Using min and abs works whichever end comes first.
        return line->text().mid(std::min(cursor, anchor), std::abs(cursor - anchor));
    case Qt::ImTextBeforeCursor:
        return line->text().left(cursor);
    case Qt::ImTextAfterCursor:
        return line->text().mid(cursor);
    default:
        return QVariant();
    }
}

} // namespace zadariv
