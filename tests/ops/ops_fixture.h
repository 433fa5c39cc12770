#pragma once
// A document box in a temporary folder with a grid model filled from it, the desktop
// fake and a stand-in for the window's box session, for the operation tests.

#include "fake_desktop_services.h"
#include "temp_dir.h"

#include "grid/cell_model.h"
#include "ops/operation_context.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace zadariv::testing {

// The window's session as far as the operations see it: re-selecting saves the
// edits the test left pending, as leaving a box does, and reloads the cell.
class FakeSelection : public SelectionHost {
public:
    explicit FakeSelection(const OperationContext*& context) : context_(context) {}

    BoxAddress cell{1, 1};
    bool reference = false;
    bool saveFails = false;
    std::optional<std::string> pendingEdit;
    int reselects = 0;
    int editorClears = 0;
    std::optional<Colour> panelColour;
    std::optional<bool> editorEnabled;

    BoxAddress currentCell() const override { return cell; }
    bool reselect() override;
    void clearEditor() override { ++editorClears; }
    void setPanelColour(Colour colour) override { panelColour = colour; }
    void setEditorEnabled(bool enabled) override { editorEnabled = enabled; }
    bool referenceMode() const override { return reference; }

private:
    const OperationContext*& context_;
};

class OpsTest : public ::testing::Test {
protected:
    OpsTest();

    std::filesystem::path folder() const { return dir / "memo"; }
    std::filesystem::path work() const { return dir / "work"; }
    std::filesystem::path trash() const { return dir / "trash"; }

    // Writes box "B3" (column letter and row) with text and a line end.
    void put(const std::string& box, const std::string& text, bool protectedBox = false);
    std::filesystem::path file(const std::string& box) const;
    static BoxAddress address(const std::string& box);
    // Re-reads every box into the grid, as opening the document box does.
    void fillGrid();
    void select(const std::string& box) { selection.cell = address(box); }
    // The column's boxes as "row:text" with "(p)" for a protected box, top to bottom.
    std::string columnBoxes(char letter) const;
    // The transfer files present, by name, with their first line.
    std::map<std::string, std::string> transferFiles() const;
    // The first lines of the files in the fake trash.
    std::vector<std::string> trashed() const;

    TempDir dir;
    FakeDesktopServices desktop;
    CellModel grid{27, 200};
    const OperationContext* contextPointer = nullptr;
    FakeSelection selection{contextPointer};
    OperationContext context;
};

} // namespace zadariv::testing
