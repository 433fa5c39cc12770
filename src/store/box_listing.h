#pragma once
// The box files of a document box folder, found with one scan of the folder: every
// regular file whose name is a box name ending in `.txt` (any letter case, any
// permission, dot-files included), with the facts the grid shows for it.

#include "store/box_files.h"
#include "store/box_head.h"
#include "store/box_name.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zadariv {

struct ListedBox {
    BoxAddress address;
    std::filesystem::path path; // the file as it is named on disk (`b012.txt` stays lower case)
    FileInfo info;
    // Read in the same pass when asked for; empty when not asked or unreadable.
    std::optional<BoxHead> head;
};

enum class ListingHeads { Skip, Read };

class BoxListing {
public:
    // Throws FileError when the folder is missing or cannot be read.
    // With ListingHeads::Read every box file is opened once, for its facts and its head
    // together: the least work that shows a whole folder in the grid.
    static BoxListing scan(const std::filesystem::path& folder, ListingHeads heads = ListingHeads::Skip);

    // One entry per box that has a file, ordered by column, then row. The file of a box
    // is the one whose name equals its box file name without regard to case; of two
    // such files (`B012.txt` and `b012.txt`) the upper-case name wins, else the byte-wise
    // smallest, the same choice boxFilePath makes.
    const std::vector<ListedBox>& boxes() const { return boxes_; }

    // The highest row among all listed names, also those that only resemble a box name
    // (`A1000.txt` counts as row 100); 0 for a folder without any.
    int highestRow() const { return highestRow_; }

    // The entry of a box, or nullptr when it has no file.
    const ListedBox* find(BoxAddress address) const;

private:
    std::vector<ListedBox> boxes_;
    int highestRow_ = 0;
};

} // namespace zadariv
