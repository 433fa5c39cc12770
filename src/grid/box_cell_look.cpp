#include "grid/box_cell_look.h"

namespace zadariv {

Colour ageColour(double ageDays)
{
    // Age counts from today's midnight, so only a box stamped exactly then is in the
    // first band; anything changed later today has a negative age and joins the next.
    if (ageDays == 0)
        return 0x00FFFF;
    if (ageDays < 8) // also a time beyond today, which a wrong clock can leave
        return 0x90FFFF;
    if (ageDays < 32)
        return 0xB0FFFF;
    if (ageDays < 367)
        return 0xD0FFFF;
    return 0xF0FFFF;
}

std::optional<Colour> markColour(char mark, const UserColours& userColours)
{
    switch (mark) {
    case 'R': return 0x0000FF;
    case 'G': return 0x008000;
    case 'O': return 0x008080;
    case 'N': return 0x800000;
    case 'P': return 0x800080;
    case 'T': return 0x808000;
    case 'L': return 0x00FF00;
    case 'W': return 0xFFFFFF;
    case 'F': return 0xFF00FF;
    case 'A': return 0xFFFF00;
    case 'Y': return 0x00FFFF;
    case 'S': return 0xC0C0C0;
    case 'a': return userColours[9];
    case 'b': return userColours[10];
    case 'c': return userColours[11];
    default: break;
    }
    if (mark >= '1' && mark <= '9')
        return userColours[static_cast<std::size_t>(mark - '1')];
    return std::nullopt;
}

BoxCellLook boxCellLook(const BoxFileFacts& facts, double todayStart, const UserColours& userColours)
{
    BoxCellLook look;
    if (!facts.exists)
        return look;
    if (!facts.readable) {
        look.text = "I/O ERR";
        look.background = colours::red;
        return look;
    }
    look.text = facts.head.caption;
    look.background = ageColour(todayStart - facts.modifiedDay);
    if (facts.protectedBox)
        look.textColour = colours::darkRed;
    if (facts.head.mark)
        if (const auto colour = markColour(*facts.head.mark, userColours))
            look.background = *colour;
    return look;
}

void applyBoxCellLook(CellModel& model, int column, int row, const BoxCellLook& look)
{
    model.setText(column, row, look.text);
    model.setBackground(column, row, look.background);
    if (look.textColour)
        model.setTextColour(column, row, *look.textColour);
}

} // namespace zadariv
