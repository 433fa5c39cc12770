#include "app/first_placement.h"

#include "grid/cell_model.h"

#include <algorithm>
#include <cmath>

namespace zadariv {

QRect firstWindowGeometry(const QRect& available)
{
    // Each side by the square root of two thirds, so the area is two thirds.
    const double side = std::sqrt(2.0 / 3.0);
    const int width = std::max(1, static_cast<int>(std::lround(available.width() * side)));
    const int height = std::max(1, static_cast<int>(std::lround(available.height() * side)));
    QRect geometry(0, 0, width, height);
    geometry.moveCenter(available.center());
    return geometry;
}

int gridHeightForRows(const CellModel& model, int rows, int chrome)
{
    int height = model.rowHeight(0) + model.gridLineWidth();
    for (int row = 1; row <= rows && row < model.rowCount(); ++row)
        height += model.rowHeight(row) + model.gridLineWidth();
    return height + chrome;
}

} // namespace zadariv
