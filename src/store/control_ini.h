#pragma once
// control.ini of a document box: column names and widths, rows sized by hand, the box
// that was current and the view history. Plain data in and out; the window maps it to
// and from the grid and the history menu.

#include "store/box_name.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zadariv {

// Its presence makes a folder a document box.
inline constexpr std::string_view controlIniFileName = "control.ini";

struct HistoryEntry {
    std::int32_t tag = 0;  // column × 1000 + row of the box it returns to; 0 is an empty entry
    std::string title;     // menu caption, code page 932 bytes

    bool operator==(const HistoryEntry&) const = default;
};

struct ControlIni {
    static constexpr int historySize = 10;

    // Index 0 is column A. A name is stored text (code page 932), empty for a column
    // that shows its letter; a width of 0 means the default width.
    std::array<std::string, BoxAddress::columnCount> columnNames;
    std::array<std::int32_t, BoxAddress::columnCount> columnWidths{};
    // Rows given their own height: row → height in pixels. Rows not listed have the
    // default height.
    std::map<int, std::int32_t> rowHeights;
    // The current box's file name (`B012.txt`); empty means `A001.txt`.
    std::string currentBox;
    std::array<HistoryEntry, historySize> history;

    bool operator==(const ControlIni&) const = default;
};

// Reads folder's control.ini; a missing or unreadable file gives all defaults. Values
// that could do harm are dropped: a current box that is no box name (or names another
// folder) reads as empty, negative sizes read as the default, sizes above 4000 pixels
// as 4000.
ControlIni readControlIni(const std::filesystem::path& folder);

// Writes everything in one replacement of the file: LABEL, then SETRow emptied and
// refilled from rowHeights, File/current, History. Throws FileError (message
// "<path> に書き込めません") when the file cannot be written.
void writeControlIni(const std::filesystem::path& folder, const ControlIni& content);

// The rows worth storing: those whose height differs from the header row's height h0
// by at least 0.7 × h0. heights[0] is row 1.
std::map<int, std::int32_t> rowHeightsToStore(std::int32_t headerRowHeight, const std::vector<std::int32_t>& heights);

// Header cells show a space before the column's name or letter.
struct ColumnHeader {
    std::string text;
    bool named = false; // drawn bold
};
ColumnHeader columnHeaderFor(int column, std::string_view storedName);
// What to store for the text a header cell shows: empty for a header showing just its
// letter (bare, as a cleared name leaves it, or as the default " A"), else the text.
std::string storedColumnName(int column, std::string_view headerText);

} // namespace zadariv
