#include "ops/operation_context.h"

#include "grid/box_cell_refresh.h"
#include "grid/grid_sizing.h"
#include "store/box_head.h"
#include "store/cp932_codec.h"

#include <algorithm>

namespace zadariv {

int OperationContext::lastRow() const
{
    return std::min(grid.rowCount(), BoxAddress::rowCount);
}

std::string OperationContext::cellText(BoxAddress address) const
{
    if (grid.contains(address.column, address.row))
        return grid.text(address.column, address.row);
    const std::filesystem::path file = boxFile(address);
    try {
        return fileExists(file) ? readBoxHead(file).caption : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

void OperationContext::refresh(BoxAddress address) const
{
    if (grid.contains(address.column, address.row))
        refreshCell(grid, folder, address, userColours);
}

void OperationContext::makeRowVisible(int row) const
{
    if (row >= grid.rowCount() - 1 && grid.rowCount() < maxGridRows) {
        grid.setRowCount(std::min(maxGridRows, std::max(grid.rowCount(), rowCountForHighestRow(row))));
        labelRowHeaders(grid);
    }
}

QString messageText(const std::string& bytes)
{
    return cp932::decode(bytes);
}

QString fileNameText(const std::filesystem::path& file)
{
    return QString::fromStdString(file.filename().string());
}

} // namespace zadariv
