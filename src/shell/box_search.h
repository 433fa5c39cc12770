#pragma once
// Searching every box of a document box for a word. Box text is code page 932: a match
// starts and ends on whole characters (a trail byte followed by a lead byte is not a
// character), ASCII letters match in either case, full-width letters only as written.

#include "store/box_name.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zadariv {

// The byte offset of the first match of pattern in text at or after from, or npos.
// An empty pattern matches nothing.
std::size_t findInBoxText(std::string_view text, std::string_view pattern, std::size_t from = 0);

struct SearchHit {
    BoxAddress box;
    std::filesystem::path file;
    std::string caption;  // code page 932
    int line = 0;         // 0-based file line holding the match
    std::size_t offset = 0; // byte offset of the match in that line
    std::string lineText; // code page 932, without its line end
};

struct SearchOutcome {
    int boxesSearched = 0;
    int hits = 0;
    bool stopped = false;
    int unreadable = 0;
};

// Searches the boxes of folder in grid order, reporting each line's first match as it is
// found. Checks stop between boxes. Throws FileError when the folder cannot be listed.
SearchOutcome searchBoxes(const std::filesystem::path& folder, std::string_view pattern,
                          const std::function<void(const SearchHit&)>& onHit, const std::atomic<bool>& stop);

} // namespace zadariv
