#pragma once
// Where the main window opens when no placement has been stored yet: big enough to work
// in on any screen, with the grid showing a useful number of rows.

#include <QRect>

namespace zadariv {

class CellModel;

// About two thirds of the available area, with the screen's proportions, centred on it.
QRect firstWindowGeometry(const QRect& available);

// The height of a grid that shows its header row and rows box rows at their current
// height; chrome is what the grid's frame, scroll bar and panel rim add around them.
int gridHeightForRows(const CellModel& model, int rows, int chrome);

} // namespace zadariv
