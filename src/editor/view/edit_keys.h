#pragma once
// What the editing and caret keys do, without a window: the widget maps key events to
// these and then scrolls and repaints. Everything here goes through the model's public
// operations, so undo, events and layout behave as for any other edit.

#include "editor/model/position.h"

namespace zadariv {

class EditorModel;
struct LineAttrRecord;

// Gives a line a new attribute record (indent, wrap position) as one undoable change
// in the current undo group: the line is inserted again with the new record and the
// old one removed, so undo and redo replay both records exactly. The line's colour
// list is kept.
void changeLineAttr(EditorModel& model, int row, const LineAttrRecord& record);

class EditKeys {
public:
    explicit EditKeys(EditorModel& model) : model_(model) {}

    void caretLeft();
    void caretRight();
    // Word moves stop at double-byte characters and line ends; words are ASCII letters
    // and digits.
    void wordLeft();
    void wordRight();
    void caretUp();
    void caretDown();
    // Page Up and Down move the view and the caret by the visible rows.
    void pageUp();
    void pageDown();
    void home(bool ctrl);
    void end(bool ctrl);

    // The Delete key: the selection if there is one, else the character under the
    // caret. False when read-only or there was nothing to delete.
    bool deleteKey();
    // The Backspace character: the selection, or the character before the caret.
    void backspace();
    // Ctrl+Backspace at the first character after a line's indent: indent one tab step
    // less. False when the caret is not there.
    bool outdent();
    // Drops both selections.
    void escape();

    // After a caret move by key: with extend the stream selection's moving end follows
    // the caret, otherwise a stream selection collapses onto it.
    void caretMoved(bool extend);

    // Whether a position lies on an ASCII letter or digit of an existing line.
    bool isWordAt(Position position) const;
    bool isDoubleByteAt(Position position) const;
    bool isCrAt(Position position) const;

private:
    EditorModel& model_;
};

} // namespace zadariv
