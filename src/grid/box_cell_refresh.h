#pragma once
// Refresh cell: re-reads one box file into its grid cell, and fills the grid from a
// folder listing when a document box opens.

#include "grid/box_cell_look.h"
#include "grid/cell_model.h"
#include "store/box_files.h"
#include "store/box_listing.h"
#include "store/box_name.h"

#include <filesystem>

namespace zadariv {

// A file time as local days with the fraction of the day, the scale of BoxFileFacts.
double localDay(FileTime time);
// Today's local midnight on the same scale.
double todayStartDay();

// What the cell shows of file; info is what the caller already knows of it (the
// folder listing), so the file is not examined twice.
BoxFileFacts readBoxFileFacts(const std::filesystem::path& file, const FileInfo& info);
BoxFileFacts readBoxFileFacts(const std::filesystem::path& file);

// Re-reads the box at address in folder into its cell. Never throws for the file: a
// box that cannot be read shows "I/O ERR".
void refreshCell(CellModel& model, const std::filesystem::path& folder, BoxAddress address,
                 const UserColours& userColours);

// Shows every listed box in its cell, column A to Z, in the listing's order. Boxes
// below the grid's last row are left out.
void fillGrid(CellModel& model, const BoxListing& listing, const UserColours& userColours);

} // namespace zadariv
