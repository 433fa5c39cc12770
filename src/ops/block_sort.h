#pragma once
// Sorting a block of boxes. The order is the one the pairwise swap procedure gives
// (compare every row with every row below it and swap when out of order), which is
// not stable, and stored document boxes rely on exactly that result. It is worked out
// in memory and then applied with one rename per box that moves plus one per cycle,
// each cycle parking one box in `sort.tmp`. A small note beside it says which column
// and rows the sort covered, so that a box left parked by a crash finds its way back.

#include "ops/operation_context.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zadariv {

enum class SortOrder { Ascending, Descending, NewestFirst, OldestFirst };

struct SortKey {
    std::string text;        // the cell's caption bytes
    std::int64_t packedTime; // local time in two-second steps
};

// A file time as the packed date and time of the file system interface: local time,
// two boxes changed within the same two-second step are equal.
std::int64_t packedLocalTime(FileTime time);

// origin[i]: the index in keys of the box that ends at position i.
std::vector<int> swapSortOrder(std::vector<SortKey> keys, SortOrder order);

std::filesystem::path parkingFile(const std::filesystem::path& folder);
std::filesystem::path parkingNote(const std::filesystem::path& folder);

// Moves the boxes of rows first.. of column so that row first + i holds the box that
// was at row first + origin[i]. renameHook runs before each rename and may stop the
// work there (tests use it to stand for a crash); false when something stopped it.
bool applyBlockOrder(const OperationContext& context, int column, int first, const std::vector<int>& origin,
                     ProgressReport* progress = nullptr, const std::function<bool()>& renameHook = {});

// Puts a box left in `sort.tmp` back into a free box of its column and tells the user
// which one. fallbackColumn is used when the note is missing. True when nothing is
// parked any more.
bool recoverParkedBox(const OperationContext& context, int fallbackColumn);

class BlockSort {
public:
    explicit BlockSort(const OperationContext& context) : context_(context) {}
    void sort(SortOrder order);

private:
    const OperationContext& context_;
};

} // namespace zadariv
