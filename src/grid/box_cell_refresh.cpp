/*
 * Turns box files on disk into the looks of their grid cells. DayScale converts file times to
 * local day numbers through a table of local midnights built when it is constructed.
 * readBoxFileFacts gathers the facts and turns a FileError into an unreadable box. refreshCell
 * redoes one cell with a new DayScale; fillGrid covers a whole listing with one DayScale shared by
 * every box.
 */
#include "grid/box_cell_refresh.h"

#include "store/file_error.h"

#include <QDateTime>

#include <algorithm>

namespace zadariv {

namespace {

// The oldest band starts 367 days back; older times are rare and converted one by one.
constexpr int daysInTable = 400;

std::int64_t localMidnightMs(QDate date)
{
    // Midnight of the date in local time, so a daylight-saving change moves it.
    return QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
}

// day + the part of the day gone at ms, the day being as long as the clock made it.
double dayAndFraction(std::int64_t day, std::int64_t ms, std::int64_t start, std::int64_t next)
{
    // Example: on a 25-hour day, ms twelve and a half hours after start gives day + 0.5.
    return static_cast<double>(day) + static_cast<double>(ms - start) / static_cast<double>(next - start);
}

} // namespace

DayScale::DayScale() : DayScale(QDate::currentDate()) {}

DayScale::DayScale(QDate today)
    : today_(static_cast<double>(today.toJulianDay())), firstDay_(today.toJulianDay() - daysInTable)
{
    // The table runs from 400 days back to two days ahead, 403 midnights. Each time inside it
    // needs only a binary search.
    midnightsMs_.reserve(daysInTable + 3);
    for (std::int64_t day = firstDay_; day <= today.toJulianDay() + 2; ++day)
        midnightsMs_.push_back(localMidnightMs(QDate::fromJulianDay(day)));
}

double DayScale::dayOf(FileTime time) const
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // upper_bound finds the first midnight after ms; the entry before it starts ms's day. A time
    // exactly at a midnight gets fraction 0 of that day.
    const auto after = std::upper_bound(midnightsMs_.begin(), midnightsMs_.end(), ms);
    if (after != midnightsMs_.begin() && after != midnightsMs_.end()) {
        const auto index = after - midnightsMs_.begin() - 1;
        return dayAndFraction(firstDay_ + index, ms, midnightsMs_[static_cast<std::size_t>(index)], *after);
    }
    // Times before the first table midnight, or at or after the last one, are converted one by
    // one.
    const QDate date = QDateTime::fromMSecsSinceEpoch(ms).date();
    return dayAndFraction(date.toJulianDay(), ms, localMidnightMs(date), localMidnightMs(date.addDays(1)));
}

BoxFileFacts readBoxFileFacts(const std::filesystem::path& file, const FileInfo& info, const DayScale& days,
                              const std::optional<BoxHead>& head)
{
    BoxFileFacts facts;
    // exists stays true whatever happens next; a failed head read only clears readable, which
    // boxCellLook shows as I/O ERR.
    facts.exists = true;
    facts.protectedBox = info.isProtected;
    facts.modifiedDay = days.dayOf(info.modified);
    // A head known from the listing means the file is not opened here.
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
        // No info means no file: the default facts have exists false, which boxCellLook turns into
        // an empty white cell.
        return {};
    } catch (const FileError&) {
        // A FileError while reading the attributes still counts the box as existing, so its cell
        // shows I/O ERR rather than going blank.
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
        // Without this check, setText would throw GridRangeError for a box beyond the grid's rows
        // or columns.
        if (!model.contains(box.address.column, box.address.row))
            continue;
        applyBoxCellLook(model, box.address.column, box.address.row,
                         boxCellLook(readBoxFileFacts(box.path, box.info, days, box.head), days.today(), userColours));
    }
}

} // namespace zadariv
