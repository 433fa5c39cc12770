/*
 * Sorts the run of boxes from the current box down its column by caption or by file time. sort
 * reads each row's cell text and time into keys, swapSortOrder turns them into a permutation, and
 * applyBlockOrder renames the files along its cycles through the parking file while a note records
 * the column and rows. recoverParkedBox runs before each sort and after a failed one. Afterwards
 * the cells are repainted from looks captured beforehand, or refreshed from the files.
 */
#include "ops/block_sort.h"

#include "store/box_files.h"
#include "store/box_head.h"
#include "store/ini_file.h"

#include <algorithm>
#include <ctime>

namespace zadariv {

namespace {

bool textBefore(const std::string& a, const std::string& b)
{
    // Bytes as unsigned values; a proper prefix comes first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// True when upper, the row nearer the top, must swap with lower; equal keys never swap.
bool outOfOrder(const SortKey& upper, const SortKey& lower, SortOrder order)
{
    switch (order) {
    case SortOrder::Ascending: return textBefore(lower.text, upper.text);
    case SortOrder::Descending: return textBefore(upper.text, lower.text);
    case SortOrder::NewestFirst: return upper.packedTime < lower.packedTime;
    case SortOrder::OldestFirst: return upper.packedTime > lower.packedTime;
    }
    return false;
}

struct ParkingNote {
    int column = 0;
    int first = 1;
    int last = BoxAddress::rowCount;
};

void writeNote(const std::filesystem::path& folder, const ParkingNote& note)
{
    // Unsynced: it speaks for a box parked by a crash of the program, which leaves
    // written data in place; a power cut may undo the renames themselves as well.
    writeFileAtomically(parkingNote(folder), "[Sort]\r\ncolumn=" + std::to_string(note.column) + "\r\nfirst="
                                                 + std::to_string(note.first) + "\r\nlast=" + std::to_string(note.last)
                                                 + "\r\n",
                        Durability::Unsynced);
}

std::optional<ParkingNote> readNote(const std::filesystem::path& folder)
{
    if (!fileExists(parkingNote(folder)))
        return std::nullopt;
    try {
        const IniFile ini(parkingNote(folder));
        ParkingNote note;
        note.column = static_cast<int>(ini.readInteger("Sort", "column", 0));
        // first and last are clamped into 1..rowCount. If clamping leaves first above last, the
        // range search in recoverParkedBox finds nothing and its whole-column search takes over. A
        // column off the grid gives nullopt, so the caller's fallback column is used.
        note.first = std::clamp(static_cast<int>(ini.readInteger("Sort", "first", 1)), 1, BoxAddress::rowCount);
        note.last = std::clamp(static_cast<int>(ini.readInteger("Sort", "last", BoxAddress::rowCount)), 1,
                               BoxAddress::rowCount);
        if (note.column < 1 || note.column > BoxAddress::columnCount)
            return std::nullopt;
        return note;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void removeNote(const std::filesystem::path& folder)
{
    // Errors are swallowed here; a stale note with no parked box is removed by the next
    // recoverParkedBox.
    try {
        if (fileExists(parkingNote(folder)))
            deleteFile(parkingNote(folder));
    } catch (const std::exception&) {
    }
}

} // namespace

// Below the years since 1980 sit month, day, hour, minute and seconds / 2 in 4, 5, 5, 6 and 5
// bits, so the numbers compare as the local times do. 1980-01-01 00:00:00 packs to 33 * 65536 =
// 2162688, and seconds 58 and 59 pack alike.
std::int64_t packedLocalTime(FileTime time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(time));
    std::tm local{};
    // A failed conversion gives 0; years before 1980 all clamp to 0 and compare equal.
    if (!localtime_r(&seconds, &local))
        return 0;
    const std::int64_t year = std::max(0, local.tm_year + 1900 - 1980);
    return (((((year * 16 + local.tm_mon + 1) * 32 + local.tm_mday) * 32 + local.tm_hour) * 64 + local.tm_min) * 32)
           + local.tm_sec / 2;
}

std::vector<int> swapSortOrder(std::vector<SortKey> keys, SortOrder order)
{
    std::vector<int> origin(keys.size());
    for (std::size_t i = 0; i < origin.size(); ++i)
        origin[i] = static_cast<int>(i);
    // Each position is compared with every one below it and swapped at once. Ascending [c, a, b]
    // ends with origin [1, 2, 0]; [b, b, a] ends with origin [2, 1, 0], its two equal keys
    // reversed.
    for (std::size_t b = 0; b + 1 < keys.size(); ++b) {
        for (std::size_t a = b + 1; a < keys.size(); ++a) {
            if (outOfOrder(keys[b], keys[a], order)) {
                std::swap(keys[b], keys[a]);
                std::swap(origin[b], origin[a]);
            }
        }
    }
    return origin;
}

std::filesystem::path parkingFile(const std::filesystem::path& folder)
{
    return folder / "sort.tmp";
}

std::filesystem::path parkingNote(const std::filesystem::path& folder)
{
    return folder / "sort.ini";
}

bool applyBlockOrder(const OperationContext& context, int column, int first, const std::vector<int>& origin,
                     ProgressReport* progress, const std::function<bool()>& renameHook)
{
    const std::filesystem::path parked = parkingFile(context.folder);
    const int count = static_cast<int>(origin.size());
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < count; ++i)
        files.push_back(context.boxFile({column, first + i}));

    const auto move = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        // A hook returning false stops before this rename, leaving the files as a crash at that
        // point would.
        if (renameHook && !renameHook())
            return false;
        try {
            renameWithoutReplacing(from, to);
        } catch (const std::exception&) {
            return false;
        }
        if (progress)
            progress->step();
        return true;
    };

    try {
        // The note is written before the first rename so that a box parked later can be traced to
        // its rows; if the note cannot be written, nothing moves.
        writeNote(context.folder, {column, first, first + count - 1});
    } catch (const std::exception&) {
        return false;
    }
    std::vector<bool> done(origin.size(), false);
    // Each cycle parks its first box, pulls into each hole the box that origin names for it, and
    // drops the parked box into the last hole. With origin [1, 2, 0], box 0 is parked, box 1 moves
    // to position 0, box 2 to position 1 and the parked box to position 2: four renames for three
    // boxes. Fixed points never move.
    for (int start = 0; start < count; ++start) {
        if (done[start] || origin[start] == start)
            continue;
        if (!move(files[start], parked))
            return false;
        int hole = start;
        while (true) {
            done[hole] = true;
            const int source = origin[hole];
            if (source == start) {
                if (!move(parked, files[hole]))
                    return false;
                break;
            }
            // With a hook the box stays parked, as after a crash, for recoverParkedBox to find; in
            // either case the note stays.
            if (!move(files[source], files[hole])) {
                // The parked box takes the hole, so the block stays whole.
                if (renameHook == nullptr)
                    move(parked, files[hole]);
                return false;
            }
            hole = source;
        }
    }
    removeNote(context.folder);
    return true;
}

bool recoverParkedBox(const OperationContext& context, int fallbackColumn)
{
    const std::filesystem::path parked = parkingFile(context.folder);
    if (!fileExists(parked)) {
        removeNote(context.folder);
        return true;
    }
    const std::optional<ParkingNote> note = readNote(context.folder);
    const int column = note ? note->column : fallbackColumn;
    // The rows the note covers are searched first, since an interrupted cycle left its hole among
    // them; after that the whole column is searched from row 1.
    std::optional<int> freeRow;
    if (note)
        for (int row = note->first; row <= note->last && !freeRow; ++row)
            if (!fileExists(context.boxFile({column, row})))
                freeRow = row;
    for (int row = 1; row <= BoxAddress::rowCount && !freeRow; ++row)
        if (!fileExists(context.boxFile({column, row})))
            freeRow = row;

    std::string caption;
    try {
        caption = readBoxHead(parked).caption;
    } catch (const std::exception&) {
    }
    const QString described = QStringLiteral("並び替えの途中で sort.tmp に残った箱「") + messageText(caption)
                              + QStringLiteral("」");
    if (!freeRow) {
        context.desktop.showMessage(described + QStringLiteral("を戻す空き箱が") + QChar(columnLetter(column))
                                        + QStringLiteral("列にありません"),
                                    MessageKind::Warning);
        return false;
    }
    const BoxAddress address{column, *freeRow};
    const std::filesystem::path target = context.boxFile(address);
    try {
        renameWithoutReplacing(parked, target);
    } catch (const std::exception&) {
        context.desktop.showMessage(described + QStringLiteral("を ") + fileNameText(target)
                                        + QStringLiteral(" に戻せませんでした"),
                                    MessageKind::Warning);
        return false;
    }
    removeNote(context.folder);
    context.makeRowVisible(address.row);
    context.refresh(address);
    context.desktop.showMessage(described + QStringLiteral("を ") + fileNameText(target) + QStringLiteral(" に戻しました"));
    return true;
}

void BlockSort::sort(SortOrder order)
{
    const BoxAddress current = context_.selection.currentCell();
    if (context_.cellEmpty(current))
        return;
    // A box still parked from an earlier run is put back first; if that cannot be done, no sort
    // starts.
    if (!recoverParkedBox(context_, current.column))
        return;
    // The current box's edits decide its key too.
    if (!context_.selection.reselect())
        return;
    BusyCursor busy(context_.desktop);

    std::vector<SortKey> keys;
    // What each cell shows moves with its box.
    struct Look {
        std::string text;
        Colour background;
        bool guarded;
    };
    std::vector<Look> looks;
    // The block ends at the first empty cell text. A box whose file info cannot be read gets time
    // key 0, and so does every box in a text sort.
    for (int row = current.row; row <= context_.lastRow(); ++row) {
        const BoxAddress address{current.column, row};
        std::string text = context_.cellText(address);
        if (text.empty())
            break;
        std::optional<FileInfo> info;
        try {
            info = fileInfo(context_.boxFile(address));
        } catch (const std::exception&) {
        }
        const bool byTime = order == SortOrder::NewestFirst || order == SortOrder::OldestFirst;
        // Looks are kept only for cells the grid holds. One missing row makes the sizes differ,
        // and the rows are then refreshed from their files instead.
        if (context_.grid.contains(address.column, address.row))
            looks.push_back({text, context_.grid.background(address.column, address.row), info && info->isProtected});
        keys.push_back({std::move(text), byTime && info ? packedLocalTime(info->modified) : 0});
    }
    const std::vector<int> origin = swapSortOrder(keys, order);
    int moving = 0;
    // Counts the boxes that change row; when there are none, no file, note or progress is touched.
    for (std::size_t i = 0; i < origin.size(); ++i)
        moving += origin[i] != static_cast<int>(i);
    if (moving == 0) {
        context_.selection.reselect();
        return;
    }

    bool complete = false;
    {
        // A cycle holds at least two moving boxes, so its extra parking rename keeps the total
        // within moving + moving / 2. The progress closes with this scope, before any message
        // appears.
        ProgressReport progress(context_.desktop, QStringLiteral("並び替え"), moving + moving / 2 + 1);
        complete = applyBlockOrder(context_, current.column, current.row, origin, &progress);
    }
    if (complete && looks.size() == keys.size()) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Row current.row + i now holds the box from position origin[i], so it takes that
            // box's captured text, background and protection colour.
            const Look& look = looks[static_cast<std::size_t>(origin[i])];
            const int row = current.row + static_cast<int>(i);
            context_.grid.setText(current.column, row, look.text);
            context_.grid.setBackground(current.column, row, look.background);
            context_.grid.setTextColour(current.column, row, look.guarded ? colours::darkRed : context_.grid.fontColour());
            context_.grid.setWeight(current.column, row, 1);
        }
    } else {
        for (std::size_t i = 0; i < keys.size(); ++i)
            context_.refresh({current.column, current.row + static_cast<int>(i)});
    }
    if (!complete) {
        // A box is still parked only when a rename out of the parking file failed; otherwise this
        // just removes the leftover note.
        recoverParkedBox(context_, current.column);
        context_.desktop.showMessage(QStringLiteral("箱を移せなかったので、並び替えを途中でやめました"), MessageKind::Warning);
    }
    context_.selection.reselect();
}

} // namespace zadariv
