#pragma once
// The undo history: one entry per display-line change, entries of one user action
// sharing a group number, undone and redone a whole group at a time. It only stores
// entries; applying them to the lines is the editor model's job.

#include "editor/model/line_attr.h"
#include "editor/model/position.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zadariv {

enum class UndoKind : std::uint8_t { InsertLine = 0, DeleteLine = 1, ReplaceLine = 2 };

struct TUndoBuffItem {
    int group = 0;
    int row = 0;
    int secondRow = 0;
    Position caret;
    UndoKind kind = UndoKind::ReplaceLine;
    std::string oldText;
    std::string newText;
    LineAttrRecord oldAttr;
    LineAttrRecord newAttr;
};

class TUndoBuff {
public:
    TUndoBuff();

    void RecordEntry(int group, int row, const LineAttrRecord& newAttr, const LineAttrRecord& oldAttr,
                     std::string_view newText, std::string_view oldText, UndoKind kind, Position caret);
    void ClearUndo();

    // The entry the next undo step starts with, or null.
    const TUndoBuffItem* undoable() const;
    // After the caller applied undoable(): steps back over it.
    void stepBack() { --position_; }
    const TUndoBuffItem* redoable() const;
    void stepForward() { ++position_; }

    bool canUndo() const { return canUndo_; }
    bool hasUndo() const { return position_ > 0; }
    bool hasRedo() const { return redoable() != nullptr; }

    // Edited: the text differs from when it was last saved or declared unedited.
    bool edited() const { return position_ != saved_; }
    void setEdited(bool edited) { saved_ = edited ? 0 : position_; }

    int undoMax() const { return undoMax_; }
    void setUndoMax(int value) { undoMax_ = value; }

    int slotCount() const { return static_cast<int>(slots_.size()); }
    int position() const { return position_; }
    // Entries that undo or redo can still reach.
    int entryCount() const;

private:
    void dropOldestGroup();

    std::vector<std::optional<TUndoBuffItem>> slots_;
    int lastGroup_ = -1;
    int run_ = 0;
    bool canUndo_ = false;
    int position_ = 0;
    // -1 when the saved text can no longer be reached by undo or redo.
    int saved_ = 0;
    int redoEnd_ = 0;
    int undoMax_ = -1;
};

} // namespace zadariv
