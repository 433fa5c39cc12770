/*
 * Builds the fixture for the operation tests: a temporary document box folder ("memo"), a transfer
 * folder ("work") and a trash folder, with a grid model and a fake window session joined in one
 * OperationContext. Tests write boxes with put, rebuild the grid with fillGrid and point the
 * selection with select. They then read results back through columnBoxes, transferFiles and
 * trashed, each of which keeps only the text before the first carriage return. FakeSelection
 * reaches the context through contextPointer, which is only set in the constructor body.
 */
#include "ops_fixture.h"

#include "grid/box_cell_refresh.h"
#include "store/box_files.h"
#include "store/box_listing.h"

#include <algorithm>

namespace zadariv::testing {

bool FakeSelection::reselect()
{
    // Counted before the failure check, so a refused re-selection still shows as an attempt.
    ++reselects;
    // Simulates a box that cannot be saved: the pending edit stays and nothing is reloaded.
    if (saveFails)
        return false;
    const std::filesystem::path file = context_->boxFile(cell);
    // Written to the current cell's file before the refresh so the reload sees it, then reset so a
    // later re-selection writes nothing.
    if (pendingEdit) {
        writeFileAtomically(file, *pendingEdit);
        pendingEdit.reset();
    }
    context_->refresh(cell);
    return true;
}

OpsTest::OpsTest()
    : context{dir / "memo", TransferArea(dir / "work"), grid, desktop, selection, {}}
{
    // The selection member is built before context and holds a reference to this pointer, so it
    // only sees the context from here on.
    contextPointer = &context;
    std::filesystem::create_directories(folder());
    std::filesystem::create_directories(work());
    desktop.trashFolder = trash();
}

BoxAddress OpsTest::address(const std::string& box)
{
    // "B3" gives column 2 (letter minus 'A' plus one) and row 3; a string with no digits after the
    // letter makes stoi throw.
    return {box.at(0) - 'A' + 1, std::stoi(box.substr(1))};
}

std::filesystem::path OpsTest::file(const std::string& box) const
{
    return folder() / boxFileName(address(box));
}

void OpsTest::put(const std::string& box, const std::string& text, bool protectedBox)
{
    writeBytes(file(box), text + "\r\n");
    if (protectedBox)
        protectFile(file(box));
}

void OpsTest::fillGrid()
{
    // Every cell is emptied before refilling so that boxes removed by an operation do not linger;
    // the loops leave column 0 and row 0 alone.
    grid.clearRecords();
    for (int column = 1; column < grid.columnCount(); ++column)
        for (int row = 1; row < grid.rowCount(); ++row)
            grid.setText(column, row, {});
    zadariv::fillGrid(grid, BoxListing::scan(folder(), ListingHeads::Read), {});
}

std::string OpsTest::columnBoxes(char letter) const
{
    std::string result;
    const int column = letter - 'A' + 1;
    for (int row = 1; row <= BoxAddress::rowCount; ++row) {
        const std::filesystem::path box = folder() / boxFileName({column, row});
        if (!fileExists(box))
            continue;
        std::string text = readBytes(box);
        // With no '\r', find returns npos and the whole text is kept.
        text = text.substr(0, text.find('\r'));
        if (!result.empty())
            result += ' ';
        // A protected box at row 3 holding "x" adds "3:x(p)".
        result += std::to_string(row) + ":" + text + (isProtected(box) ? "(p)" : "");
    }
    return result;
}

std::map<std::string, std::string> OpsTest::transferFiles() const
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(work())) {
        std::string text = readBytes(entry.path());
        files[entry.path().filename().string()] = text.substr(0, text.find('\r'));
    }
    return files;
}

std::vector<std::string> OpsTest::trashed() const
{
    std::vector<std::string> texts;
    // The trash folder only exists once something was trashed.
    if (!std::filesystem::exists(trash()))
        return texts;
    for (const auto& entry : std::filesystem::directory_iterator(trash())) {
        std::string text = readBytes(entry.path());
        texts.push_back(text.substr(0, text.find('\r')));
    }
    // Sorted because directory iteration order is unspecified.
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace zadariv::testing
