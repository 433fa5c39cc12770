#include "grid/box_cell_refresh.h"

#include "store/file_error.h"

#include <QDateTime>

namespace zadariv {

double localDay(FileTime time)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    // Sub-millisecond parts would only move a time exactly at midnight off it.
    return static_cast<double>(local.date().toJulianDay())
           + static_cast<double>(local.time().msecsSinceStartOfDay()) / (24.0 * 60 * 60 * 1000);
}

double todayStartDay()
{
    return static_cast<double>(QDate::currentDate().toJulianDay());
}

BoxFileFacts readBoxFileFacts(const std::filesystem::path& file, const FileInfo& info)
{
    BoxFileFacts facts;
    facts.exists = true;
    facts.protectedBox = info.isProtected;
    facts.modifiedDay = localDay(info.modified);
    try {
        facts.head = readBoxHead(file);
    } catch (const FileError&) {
        facts.readable = false;
    }
    return facts;
}

BoxFileFacts readBoxFileFacts(const std::filesystem::path& file)
{
    try {
        if (const auto info = fileInfo(file))
            return readBoxFileFacts(file, *info);
        return {};
    } catch (const FileError&) {
        BoxFileFacts facts;
        facts.exists = true;
        facts.readable = false;
        return facts;
    }
}

void refreshCell(CellModel& model, const std::filesystem::path& folder, BoxAddress address,
                 const UserColours& userColours)
{
    const BoxFileFacts facts = readBoxFileFacts(boxFilePath(folder, address));
    applyBoxCellLook(model, address.column, address.row, boxCellLook(facts, todayStartDay(), userColours));
}

void fillGrid(CellModel& model, const BoxListing& listing, const UserColours& userColours)
{
    const double today = todayStartDay();
    for (const ListedBox& box : listing.boxes()) {
        if (!model.contains(box.address.column, box.address.row))
            continue;
        applyBoxCellLook(model, box.address.column, box.address.row,
                         boxCellLook(readBoxFileFacts(box.path, box.info), today, userColours));
    }
}

} // namespace zadariv
