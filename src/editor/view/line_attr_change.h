#pragma once
// Changing a line's attribute record (indent, wrap position) as an undoable edit of the
// current undo group, through the model's public line primitives.

namespace zadariv {

class EditorModel;
struct LineAttrRecord;

// The line is inserted again with the new record and the old one removed, so undo and
// redo replay both records exactly. Its colour list and the caret are kept.
void changeLineAttr(EditorModel& model, int row, const LineAttrRecord& record);

} // namespace zadariv
