#include "grid/box_cell_refresh.h"

#include "store/file_error.h"

#include <QDateTime>

namespace zadariv {

DayScale::DayScale()
{
    const QDate date = QDate::currentDate();
    today_ = static_cast<double>(date.toJulianDay());
    midnightMs_ = QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
}

double DayScale::dayOf(FileTime time) const
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return today_ + static_cast<double>(ms - midnightMs_) / (24.0 * 60 * 60 * 1000);
}

BoxFileFacts readBoxFileFacts(const std::filesystem::path& file, const FileInfo& info, const DayScale& days,
                              const std::optional<BoxHead>& head)
{
    BoxFileFacts facts;
    facts.exists = true;
    facts.protectedBox = info.isProtected;
    facts.modifiedDay = days.dayOf(info.modified);
    if (head) {
        facts.head = *head;
        return facts;
    }
    try {
        facts.head = readBoxHead(file);
    } catch (const FileError&) {
        facts.readable = false;
    }
    return facts;
}

BoxFileFacts readBoxFileFacts(const std::filesystem::path& file, const DayScale& days)
{
    try {
        if (const auto info = fileInfo(file))
            return readBoxFileFacts(file, *info, days);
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
    const DayScale days;
    const BoxFileFacts facts = readBoxFileFacts(boxFilePath(folder, address), days);
    applyBoxCellLook(model, address.column, address.row, boxCellLook(facts, days.today(), userColours));
}

void fillGrid(CellModel& model, const BoxListing& listing, const UserColours& userColours)
{
    const DayScale days;
    for (const ListedBox& box : listing.boxes()) {
        if (!model.contains(box.address.column, box.address.row))
            continue;
        applyBoxCellLook(model, box.address.column, box.address.row,
                         boxCellLook(readBoxFileFacts(box.path, box.info, days, box.head), days.today(), userColours));
    }
}

} // namespace zadariv
