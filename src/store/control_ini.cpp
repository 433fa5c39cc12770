/*
 * Maps control.ini's sections to ControlIni and back through IniFile, clamping sizes and vetting
 * the current box on the way in. Also holds the rules that decide which row heights and column
 * names are worth storing.
 */
#include "store/control_ini.h"

#include "store/ini_file.h"

#include <algorithm>
#include <cstdlib>

namespace zadariv {

namespace {

constexpr std::string_view labelSection = "LABEL";
constexpr std::string_view rowSection = "SETRow";
// Read as FILE, written as File: one section, names match without regard to case.
constexpr std::string_view currentSectionRead = "FILE";
constexpr std::string_view currentSectionWritten = "File";
constexpr std::string_view historySection = "History";

// A column or row this size already fills a large screen; beyond it a hand-edited value
// such as 2147483647 would overflow the grid's geometry.
constexpr std::int32_t largestSize = 4000;

// Zero or a negative value reads as 0 (the default width or height); 2147483647 reads as 4000.
std::int32_t storedSize(std::int32_t value)
{
    return value > 0 ? std::min(value, largestSize) : 0;
}

std::string numbered(std::string_view key, int n)
{
    return std::string(key) + std::to_string(n);
}

// Only a box file name in this folder may become the current box: anything else would
// make the program create that file when it selects the box.
std::string currentBoxFrom(const std::string& stored)
{
    // Either kind of slash rules out a path into another folder, whichever separator the stored
    // text uses.
    if (stored.empty() || stored.find_first_of("/\\") != std::string::npos)
        return {};
    const BoxAddress address = addressOfName(stored);
    if (!address.isBox())
        return {};
    // The stored name is rebuilt rather than kept, so `c007.TXT` becomes `C007.txt`. `b12.txt`
    // becomes `B001.txt`, because "12." is no whole number and the row falls back to 1.
    return boxFileName(address);
}

} // namespace

ControlIni readControlIni(const std::filesystem::path& folder)
{
    const IniFile ini(folder / controlIniFileName);
    ControlIni content;
    for (int n = 1; n <= BoxAddress::columnCount; ++n) {
        content.columnNames[static_cast<std::size_t>(n - 1)] = ini.readString(labelSection, numbered("ColName", n), "");
        content.columnWidths[static_cast<std::size_t>(n - 1)] =
            storedSize(ini.readInteger(labelSection, numbered("ColWidth", n), 0));
    }
    for (int row = 1; row <= BoxAddress::rowCount; ++row) {
        const std::int32_t height = storedSize(ini.readInteger(rowSection, numbered("RowHeight", row), 0));
        // Only rows with a positive height go into the map, matching the rule that unlisted rows
        // have the default height.
        if (height > 0)
            content.rowHeights[row] = height;
    }
    content.currentBox = currentBoxFrom(ini.readString(currentSectionRead, "current", ""));
    for (int n = 1; n <= ControlIni::historySize; ++n) {
        HistoryEntry& entry = content.history[static_cast<std::size_t>(n - 1)];
        entry.tag = ini.readInteger(historySection, numbered("tag", n), 0);
        entry.title = ini.readString(historySection, numbered("title", n), "");
    }
    return content;
}

void writeControlIni(const std::filesystem::path& folder, const ControlIni& content)
{
    IniFile ini(folder / controlIniFileName);
    // Every write below sits between the batch's creation and its commit at the end.
    IniFile::Batch batch(ini);
    for (int n = 1; n <= BoxAddress::columnCount; ++n) {
        ini.writeString(labelSection, numbered("ColName", n), content.columnNames[static_cast<std::size_t>(n - 1)]);
        ini.writeInteger(labelSection, numbered("ColWidth", n), content.columnWidths[static_cast<std::size_t>(n - 1)]);
    }
    // Erasing first removes RowHeight keys of rows that no longer have their own height;
    // overwriting alone would leave them in the file.
    ini.eraseSection(rowSection);
    for (const auto& [row, height] : content.rowHeights)
        ini.writeInteger(rowSection, numbered("RowHeight", row), height);
    ini.writeString(currentSectionWritten, "current", content.currentBox);
    for (int n = 1; n <= ControlIni::historySize; ++n) {
        const HistoryEntry& entry = content.history[static_cast<std::size_t>(n - 1)];
        ini.writeInteger(historySection, numbered("tag", n), entry.tag);
        ini.writeString(historySection, numbered("title", n), entry.title);
    }
    batch.commit();
}

std::map<int, std::int32_t> rowHeightsToStore(std::int32_t headerRowHeight, const std::vector<std::int32_t>& heights)
{
    std::map<int, std::int32_t> rows;
    // 64-bit arithmetic keeps 10 × difference from overflowing for heights near the int32 range.
    // For example, h0 = 20 needs 10 × d ≥ 140, so heights 6 and 34 (d = 14) are stored while 7 and
    // 33 (d = 13) are not.
    const std::int64_t h0 = headerRowHeight;
    for (std::size_t index = 0; index < heights.size(); ++index) {
        const std::int64_t difference = std::llabs(h0 - heights[index]);
        // |h0 − hn| ≥ 0.7 × h0, in integers so that no rounding decides a border case.
        if (10 * difference >= 7 * h0)
            rows[static_cast<int>(index) + 1] = heights[index];
    }
    return rows;
}

ColumnHeader columnHeaderFor(int column, std::string_view storedName)
{
    // The leading space gives the " A" form that storedColumnName recognises, so a default header
    // maps back to an empty stored name.
    std::string text(1, ' ');
    if (storedName.empty()) {
        text += columnLetter(column);
        return {std::move(text), false};
    }
    text += storedName;
    return {std::move(text), true};
}

std::string storedColumnName(int column, std::string_view headerText)
{
    // columnLetter throws std::out_of_range for a column outside 1 to 26.
    const std::string letter(1, columnLetter(column));
    if (headerText == letter || headerText == " " + letter)
        return {};
    return std::string(headerText);
}

} // namespace zadariv
