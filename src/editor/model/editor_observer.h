#pragma once
// What the editor model tells the widget (and through it the main window). Every method
// has an empty default, so an observer overrides only what it needs.

#include <string>

namespace zadariv {

class EditorObserver {
public:
    virtual ~EditorObserver() = default;

    // Painting: rows whose repaint flag is set, and every row from
    // EditorModel::repaintFromRow() on, need drawing; full means everything.
    virtual void refreshNeeded(bool /*full*/) {}
    // The caret moved through an edit: bring it into view and place it.
    virtual void caretMoved() {}
    // The line count or the widest line changed: the scroll ranges follow.
    virtual void extentChanged() {}

    // A display line is about to be inserted at index; the handler may rewrite it.
    virtual void lineInsert(int /*index*/, std::string& /*text*/) {}
    // Display line index is about to be removed.
    virtual void lineDelete(int /*index*/) {}
    // Display line index is about to be replaced by text; the handler may rewrite the text
    // or clear canModify to cancel this one replacement.
    virtual void beforeChange(int /*index*/, std::string& /*text*/, bool& /*canModify*/) {}
    // A line replacement was stored. Changes the handler makes to that line are recorded
    // in the same undo step.
    virtual void change() {}
    virtual void undoChange(bool /*canUndo*/, bool /*canRedo*/) {}
    virtual void select() {}
    virtual void disSelect() {}
};

} // namespace zadariv
