/*
 * Geometry of the character grid, used for both painting and hit testing. It derives cell sizes
 * and margins from the font and options, maps pixels to cells and areas, and builds the row-number
 * and ruler text, the caret size and a contrasting mark colour. Positions are in viewport pixels,
 * with text starting at textLeft and textTop.
 */
#include "editor/view/edit_geometry.h"

#include <algorithm>
#include <cctype>

namespace zadariv {

// Counts whole rows only: client height 400, textTop 20 and row height 18 give 21.
int CellMetrics::visibleRows() const { return rowHeight > 0 ? std::max(0, (clientHeight - textTop) / rowHeight) : 0; }

int CellMetrics::visibleColumns() const
{
    return cellWidth > 0 ? std::max(0, (clientWidth - textLeft) / cellWidth) : 0;
}

Metrics computeMetrics(const MetricsInput& input)
{
    Metrics result;
    CellMetrics& m = result.cells;
    m.fontHeight = std::max(1, input.fontHeight);
    m.rowHeight = std::max(1, m.fontHeight + input.rowPich);
    // A cell is half the font height rounded up plus the extra pitch: a 15-pixel font with no
    // pitch gives 8-pixel cells.
    m.cellWidth = std::max(1, (m.fontHeight + 1) / 2 + input.charPich);
    result.leftMgn = input.leftMgn;
    if (input.rowNumbers) {
        // The gutter is widened to fit the number 100 as the format renders it.
        const int needed = static_cast<int>(formatRowNumber(input.rowDspFmt, 100).size()) * m.cellWidth;
        result.leftMgn = std::max(result.leftMgn, needed);
    }
    m.textLeft = result.leftMgn;
    m.textTop = input.topMgn + (input.ruler ? m.rowHeight : 0);
    m.clientWidth = input.clientWidth;
    m.clientHeight = input.clientHeight;
    return result;
}

Cell rawCellAt(const CellMetrics& m, int x, int y, int topRow, int leftColumn)
{
    // Adding 3 pixels before dividing moves each boundary a little left, so a click just short of
    // a cell counts as that cell.
    return {(x + 3 - m.textLeft) / m.cellWidth + leftColumn, (y - m.textTop) / m.rowHeight + topRow};
}

Cell cellAt(const CellMetrics& m, int x, int y, int topRow, int leftColumn, int lineCount)
{
    Cell cell = rawCellAt(m, x, y, topRow, leftColumn);
    cell.row = std::max(0, std::min(cell.row, lineCount - 1));
    cell.column = std::max(0, cell.column);
    return cell;
}

Area areaAt(const CellMetrics& m, int x, int y)
{
    if (x < 0 || y < 0 || x >= m.clientWidth || y >= m.clientHeight)
        return Area::Outside;
    if (y < m.textTop)
        return x > m.textLeft ? Area::Ruler : Area::Corner;
    if (x > m.textLeft)
        return Area::Text;
    return x >= 1 ? Area::Gutter : Area::Corner;
}

std::string formatRowNumber(std::string_view format, int number)
{
    std::string out;
    bool converted = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool left = false;
        bool zero = false;
        for (; j < format.size() && (format[j] == '-' || format[j] == '0' || format[j] == '+' || format[j] == ' '); ++j) {
            left = left || format[j] == '-';
            zero = zero || format[j] == '0';
        }
        int width = 0;
        for (; j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])); ++j)
            width = std::min(width * 10 + (format[j] - '0'), 64);
        // Only the first %d or %u is converted; a later or unknown conversion, or a % at the end,
        // is copied as written. "%4d:" with 7 gives "   7:", and "%-03d" gives "7  ".
        if (converted || j >= format.size() || (format[j] != 'd' && format[j] != 'u')) {
            out.append(format.substr(i, j - i));
            i = j - 1;
            continue;
        }
        converted = true;
        std::string digits = std::to_string(number);
        const auto pad = static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size())));
        if (left)
            digits.append(pad, ' ');
        else
            digits.insert(0, pad, zero ? '0' : ' ');
        out += digits;
        i = j;
    }
    return out;
}

char rulerChar(int column)
{
    // Multiples of ten show the tens digit, so column 30 shows 3 and column 100 shows 0; other
    // multiples of five show +.
    if (column % 10 == 0)
        return static_cast<char>('0' + (column / 10) % 10);
    return column % 5 == 0 ? '+' : '.';
}

int rulerColumns(const CellMetrics& m)
{
    const int width = m.clientWidth - m.textLeft;
    if (width <= 0)
        return 0;
    // A part column counts when more than half of it is visible.
    return width / m.cellWidth + (width % m.cellWidth > m.cellWidth / 2 ? 1 : 0);
}

std::string rulerText(int leftColumn, int columns)
{
    std::string text;
    // Ruler columns are numbered from 1, and one more character than the count is made.
    for (int k = leftColumn + 1; k <= leftColumn + columns + 1; ++k)
        text.push_back(rulerChar(k));
    return text;
}

int canvasPixelSize(int fontPixelSize) { return fontPixelSize % 2 != 0 ? fontPixelSize + 1 : fontPixelSize; }

CaretShape caretShape(int fontHeight, bool insertMode, bool onDoubleByte)
{
    if (insertMode)
        return {2, fontHeight};
    return {onDoubleByte ? fontHeight : std::max(2, fontHeight / 2), fontHeight};
}

unsigned markColourFor(unsigned windowRgb)
{
    const auto channel = [&](int shift) { return static_cast<int>((windowRgb >> shift) & 0xFF); };
    const int lightness = (channel(0) * 299 + channel(8) * 587 + channel(16) * 114) / 1000;
    unsigned result = 0;
    for (int shift : {0, 8, 16}) {
        // Light windows get each channel darkened by 0x40, dark ones lightened by 0x50, clamped to
        // a byte: a white window, lightness 255, gives 0xBFBFBF.
        const int value = lightness >= 0x80 ? std::max(0, channel(shift) - 0x40) : std::min(0xFF, channel(shift) + 0x50);
        result |= static_cast<unsigned>(value) << shift;
    }
    return result;
}

} // namespace zadariv
