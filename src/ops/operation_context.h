#pragma once
// What the box, column and block operations work on: the document box folder, the
// transfer area, the grid's cells and the editor, and the few things of the window's
// box session they need. The window supplies the session side through SelectionHost,
// so the operations run and are tested without it.

#include "editor/model/editor_model.h"
#include "grid/cell_model.h"
#include "ops/file_primitives.h"
#include "ops/transfer_area.h"
#include "store/box_name.h"
#include "store/desktop_services.h"
#include "store/settings.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zadariv {

class SelectionHost {
public:
    virtual ~SelectionHost() = default;
    // The grid's selected cell.
    virtual BoxAddress currentCell() const = 0;
    // Leaves the current box (saving it if edited) and loads the box now in its cell.
    // False when the save failed: the user has been told and nothing may be moved.
    virtual bool reselect() = 0;
    // The editor and the file status texts are emptied; the editor may not save.
    virtual void clearEditor() = 0;
    virtual void setPanelColour(Colour colour) = 0;
    virtual void setEditorEnabled(bool enabled) = 0;
    virtual bool referenceMode() const = 0;
};

struct OperationContext {
    OperationContext(std::filesystem::path folder, TransferArea transfer, CellModel& grid, DesktopServices& desktop,
                     SelectionHost& selection, UserColours userColours = {})
        : folder(std::move(folder)), transfer(std::move(transfer)), grid(grid), desktop(desktop), selection(selection),
          userColours(userColours)
    {
    }

    std::filesystem::path folder;
    TransferArea transfer;
    CellModel& grid;
    DesktopServices& desktop;
    SelectionHost& selection;
    UserColours userColours;

    // The box's file, found without regard to case. Walking a column asks for many boxes
    // that do not exist, so the folder is read once for names in another case rather
    // than once per missing box.
    std::filesystem::path boxFile(BoxAddress address) const;
    // The rows every walk down a column covers: the grid's rows, never past 999.
    int lastRow() const;
    // The caption of the box's cell; a row beyond the grid reads it from the file.
    std::string cellText(BoxAddress address) const;
    bool cellEmpty(BoxAddress address) const { return cellText(address).empty(); }
    // Re-reads the box into its cell, when the grid has one for it.
    void refresh(BoxAddress address) const;
    // The cell of a box renamed from one address to another: the look moves with it,
    // since a rename changes neither the text nor the age of the file.
    void moveCell(BoxAddress from, BoxAddress to) const;
    // Grows the grid so that row has a cell and room below it.
    void makeRowVisible(int row) const;
    // The column's header text as the grid shows it.
    std::string headerText(int column) const { return grid.text(column, 0); }

private:
    mutable std::optional<std::map<BoxAddress, std::filesystem::path>> otherCaseNames_;
};

// Every box file of folder by address, from one reading of the folder: what a walk over
// whole columns uses instead of asking for each of their 999 names. Of names that
// differ only in case, the box's own upper-case name wins, else the byte-wise smallest.
using BoxFiles = std::map<BoxAddress, std::filesystem::path>;
BoxFiles listBoxFiles(const std::filesystem::path& folder);
// The files of one column, top to bottom.
std::vector<std::pair<int, std::filesystem::path>> columnFiles(const BoxFiles& files, int column);

// Message texts quote file names and header texts, which are code page 932 bytes.
QString messageText(const std::string& bytes);
QString fileNameText(const std::filesystem::path& file);

} // namespace zadariv
