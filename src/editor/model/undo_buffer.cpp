#include "editor/model/undo_buffer.h"

namespace zadariv {

TUndoBuff::TUndoBuff() : slots_(100) {}

void TUndoBuff::RecordEntry(int group, int row, const LineAttrRecord& newAttr, const LineAttrRecord& oldAttr,
                            std::string_view newText, std::string_view oldText, UndoKind kind, Position caret)
{
    run_ = group == lastGroup_ ? run_ + 1 : 0;
    canUndo_ = true;
    if (undoMax_ >= 0) {
        // A group larger than the whole buffer cannot be undone at all.
        if (run_ >= slotCount()) {
            canUndo_ = false;
            if (run_ == slotCount()) {
                ClearUndo();
                saved_ = -1; // the text no longer matches any saved state we could reach
            }
            lastGroup_ = group;
            return;
        }
        if (undoMax_ != slotCount())
            slots_.resize(static_cast<std::size_t>(undoMax_));
        if (slots_.empty()) {
            canUndo_ = false;
            saved_ = -1;
            lastGroup_ = group;
            return;
        }
        if (position_ > slotCount())
            position_ = redoEnd_ = slotCount();
        if (position_ >= slotCount() - 1)
            dropOldestGroup();
    } else if (position_ >= slotCount() - 1) {
        slots_.emplace_back();
    }
    // A saved state among the abandoned redo entries can never come back.
    if (saved_ > position_)
        saved_ = -1;
    auto& slot = slots_[static_cast<std::size_t>(position_)];
    if (!slot)
        slot.emplace();
    slot->group = group;
    slot->row = row;
    slot->secondRow = 0;
    slot->caret = caret;
    slot->kind = kind;
    // Copied into the slot's own strings, which keep their capacity when a slot is reused.
    slot->oldText = oldText;
    slot->newText = newText;
    slot->oldAttr = oldAttr;
    slot->newAttr = newAttr;
    ++position_;
    redoEnd_ = position_;
    lastGroup_ = group;
}

void TUndoBuff::dropOldestGroup()
{
    if (slots_.empty() || !slots_.front())
        return;
    const int oldest = slots_.front()->group;
    while (position_ > 0 && !slots_.empty() && slots_.front() && slots_.front()->group == oldest) {
        slots_.erase(slots_.begin());
        slots_.emplace_back();
        --position_;
        if (redoEnd_ > 0)
            --redoEnd_;
        // The saved mark moves with its slot; once its entries are gone it is unreachable.
        if (saved_ > 0)
            --saved_;
        else if (saved_ == 0)
            saved_ = -1;
    }
}

void TUndoBuff::ClearUndo()
{
    for (auto& slot : slots_)
        slot.reset();
    position_ = 0;
    saved_ = 0;
    redoEnd_ = 0;
    canUndo_ = false;
}

const TUndoBuffItem* TUndoBuff::undoable() const
{
    if (position_ <= 0 || position_ > slotCount())
        return nullptr;
    const auto& slot = slots_[static_cast<std::size_t>(position_ - 1)];
    return slot ? &*slot : nullptr;
}

const TUndoBuffItem* TUndoBuff::redoable() const
{
    if (position_ >= redoEnd_ || position_ >= slotCount())
        return nullptr;
    const auto& slot = slots_[static_cast<std::size_t>(position_)];
    return slot ? &*slot : nullptr;
}

int TUndoBuff::entryCount() const
{
    int count = 0;
    for (int i = 0; i < redoEnd_ && i < slotCount(); ++i)
        count += slots_[static_cast<std::size_t>(i)] ? 1 : 0;
    return count;
}

} // namespace zadariv
