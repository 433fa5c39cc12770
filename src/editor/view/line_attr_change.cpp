/*
 * The row's colour list is copied before the edits because, once the copy is inserted, the
 * original line moves to row + 1 and is deleted with its list; the saved list then goes onto the
 * new row.
 */
#include "editor/view/line_attr_change.h"

#include "editor/model/editor_model.h"

#include <optional>

namespace zadariv {

void changeLineAttr(EditorModel& model, int row, const LineAttrRecord& record)
{
    std::optional<TColAttrList> colours;
    if (const TColAttrList* existing = model.existingColAttrs(row))
        colours = *existing;
    const Position caret = model.caret();
    model.InsertLine(row, model.GetLine(row), record);
    model.DeleteLine(row + 1);
    if (colours)
        model.LineColAttrs(row) = std::move(*colours);
    model.setCaret(caret);
}

} // namespace zadariv
