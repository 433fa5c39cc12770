#include "editor/view/af_edit.h"

#include "editor/model/display_form.h"
#include "editor/view/input_method_line.h"

#include <QInputMethod>
#include <QInputMethodEvent>

#include <algorithm>

namespace zadariv {

// ---- Input method

void TAFEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const int row = model_.caret().row;
    const bool replaces = event->replacementLength() > 0 || event->replacementStart() != 0;
    if (replaces) {
        if (!model_.ReadOnly())
            replaceAroundCaret(event->replacementStart(), event->replacementLength(), event->commitString());
    } else if (!event->commitString().isEmpty()) {
        model_.newUndoGroup();
        if (!model_.ReadOnly())
            insertTyped(event->commitString());
    }
    preedit_ = event->preeditString();
    preeditCursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor_ = attribute.start;
    repaintRows(row, model_.caret().row);
    UpdateCaret();
    event->accept();
}

std::optional<InputMethodLine> TAFEdit::caretLineForInputMethod() const
{
    const int row = model_.caret().row;
    if (row < 0 || row >= model_.LineCount())
        return std::nullopt;
    std::string_view line = model_.GetLine(row);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return InputMethodLine(line, std::clamp(model_.caretOffset(), 0, static_cast<int>(line.size())));
}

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
    if (!line) {
        model_.newUndoGroup();
        insertTyped(text);
        return;
    }
    // The range counts UTF-16 units from the caret within the caret's display line.
    const int row = model_.caret().row;
    const int size = static_cast<int>(line->text().size());
    const int cursor = inputMethodIndex(*line, model_.caret());
    const int from = std::clamp(cursor + start, 0, size);
    const int to = std::clamp(from + std::max(0, length), from, size);
    const std::string& stored = model_.GetLine(row);
    const auto columnOf = [&](int index) {
        return OffsetToDisplayColumn(stored, line->offsetOfIndex(index), model_.indent(row), model_.TabSize());
    };
    const Position first{columnOf(from), row};
    const Position last{columnOf(to), row};

    const Position caret = model_.caret();
    TSelArea& sel = model_.selection();
    repaintSelectionRows();
    sel.ClearLines();
    sel.SetAnchorB(first);
    sel.SetAnchorA(last);
    model_.setCaret(first);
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
    sel.SetAnchorA(model_.caret());
    sel.Collapse();
    caretMoved();
    model_.notifySelectionChange();
}

QVariant TAFEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return !model_.ReadOnly();
    case Qt::ImCursorRectangle: {
        QRect rect = caretRect();
        rect.setWidth(std::max(rect.width(), 1));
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
    const int anchor = sel.HasStream() ? inputMethodIndex(*line, sel.anchorB()) : cursor;
    switch (query) {
    case Qt::ImSurroundingText:
        return line->text();
    case Qt::ImCursorPosition:
        return cursor;
    case Qt::ImAnchorPosition:
        return anchor;
    case Qt::ImCurrentSelection:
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
