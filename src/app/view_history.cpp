#include "app/view_history.h"

#include "store/cp932_codec.h"

#include <QString>

namespace zadariv {

bool ViewHistory::registerBox(BoxAddress address, std::string_view title)
{
    if (title.ends_with('\r'))
        title.remove_suffix(1);
    if (title.empty())
        return false;
    const std::int32_t key = keyOf(address);
    const Entries before = entries_;
    // Everything above the older copy of this box moves down one place; the copy itself
    // is overwritten, so the box appears once. Without a copy the last slot falls off.
    for (std::size_t i = 0; i + 1 < before.size(); ++i) {
        if (before[i].tag == key)
            break;
        entries_[i + 1] = before[i];
    }
    entries_[0] = {key, std::string(title)};
    return true;
}

bool BoxJumps::jumpBack()
{
    const BoxAddress previous = session_.previousBox();
    if (previous.column == 0)
        return false;
    const BoxAddress start = grid_.current();
    if (!moveToBox(previous))
        return false;
    session_.setPreviousBox(start);
    return true;
}

bool BoxJumps::jumpTo(std::int32_t key)
{
    return moveToBox(ViewHistory::addressOf(key));
}

void BoxJumps::topLeft()
{
    moveToBox({1, 1});
}

bool BoxJumps::moveToBox(BoxAddress target)
{
    if (!target.isBox() || !grid_.holds(target.column, target.row))
        return false;
    const BoxAddress start = grid_.current();
    const BoxAddress previous = session_.previousBox();

    // The grid moves along the row first and then along the column. The box at the
    // corner is only passed: loading and saving it would be wasted work, and it would
    // become the box that jump-back returns to.
    const bool passThrough = target.row != start.row;
    session_.setSuppressed(passThrough);
    grid_.moveTo(target.column, start.row);
    session_.setSuppressed(false);
    if (!grid_.moveTo(target.column, target.row)) {
        // The box being left could not be saved and is still in the editor: put the grid
        // back on it without selecting anything.
        session_.setSuppressed(true);
        grid_.moveTo(start.column, start.row);
        session_.setSuppressed(false);
        session_.setPreviousBox(previous);
        return false;
    }
    return true;
}

namespace {

std::string sjis(const char16_t* text)
{
    return cp932::encode(QString::fromUtf16(text)).bytes;
}

} // namespace

std::string initialJumpBackSign()
{
    return sjis(u" ←");
}

std::string toggledJumpBackSign(std::string_view sign)
{
    static const std::string back = sjis(u" ←");
    static const std::string forward = sjis(u" ⇒");
    if (sign == back)
        return forward;
    if (sign == forward)
        return back;
    return std::string(sign);
}

ColumnCountView columnCountView(int gridWidth, int fontHeight, int count)
{
    const int headerWidth = 3 * fontHeight;
    return {(gridWidth - headerWidth - 30) / count - 1, headerWidth};
}

} // namespace zadariv
