#pragma once
// Refresh cell: re-reads one box file into its grid cell, and fills the grid from a
// folder listing when a document box opens.

#include "grid/box_cell_look.h"
#include "grid/cell_model.h"
#include "store/box_files.h"
#include "store/box_listing.h"
#include "store/box_name.h"

#include <QDate>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace zadariv {

// Days as BoxFileFacts counts them: a local calendar date is a whole day number and
// the time of day its fraction, so a day of 23 or 25 hours across a daylight-saving
// change still counts as one. The local midnights of the last few hundred days are
// found once for a whole grid: turning every file time into a local date costs more
// than reading the file's head.
class DayScale {
public:
    DayScale();
    explicit DayScale(QDate today);
    double today() const { return today_; }
    double dayOf(FileTime time) const;

private:
    double today_;
    std::int64_t firstDay_;
    // Local midnight of firstDay_ + i, in milliseconds since the epoch.
    std::vector<std::int64_t> midnightsMs_;
};

// What the cell shows of file; info (and head, when known) is what the caller already
// knows of it from the folder listing, so the file is not examined twice.
BoxFileFacts readBoxFileFacts(const std::filesystem::path& file, const FileInfo& info, const DayScale& days,
                              const std::optional<BoxHead>& head = std::nullopt);
BoxFileFacts readBoxFileFacts(const std::filesystem::path& file, const DayScale& days);

// Re-reads the box at address in folder into its cell. Never throws for the file: a
// box that cannot be read shows "I/O ERR".
void refreshCell(CellModel& model, const std::filesystem::path& folder, BoxAddress address,
                 const UserColours& userColours);

// Shows every listed box in its cell, column A to Z, in the listing's order. Boxes
// below the grid's last row are left out.
void fillGrid(CellModel& model, const BoxListing& listing, const UserColours& userColours);

} // namespace zadariv
