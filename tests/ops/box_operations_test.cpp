/*
 * Tests single-box cut, copy, paste, delete, insert and protection on the OpsTest fixture, along
 * with the boxMenuState rule table. Copy and cut write the box to clip.tmp in the work folder and
 * paste reads it back. Delete and insert shift the boxes below the current cell up or down one row
 * in column A, and the ShiftCase tables give the column before and after as columnBoxes strings.
 * Prompts come from the scripted desktop, whose okCancelAnswers queue answers each OK/Cancel
 * dialog in turn.
 */
#include "ops_fixture.h"

#include "ops/box_operations.h"
#include "store/box_files.h"

namespace zadariv::testing {
namespace {

// Prompt expected before a paste over an existing box.
const QString boxHasFile = QStringLiteral("箱にはファイルがあります\r\n継続しますか？");
// Message expected when a delete or insert meets a protected box in the column.
const QString protectedInColumn = QStringLiteral("該当列に保護箱あり 処理を中断します");

class BoxOperationsTest : public OpsTest {
protected:
    BoxOperations ops{context};
};

TEST_F(BoxOperationsTest, CopyThenPasteOntoAnEmptyCellCreatesTheBoxWithoutAsking)
{
    put("A1", "hello");
    fillGrid();
    select("A1");
    ops.copy();
    select("B2");
    ops.paste();

    // The box file keeps the text with a trailing CRLF, while the grid cell shows it without the
    // line end.
    EXPECT_EQ(readBytes(file("B2")), "hello\r\n");
    EXPECT_EQ(readBytes(work() / "clip.tmp"), "hello\r\n");
    EXPECT_EQ(grid.text(2, 2), "hello");
    // The exact colour values and weight that the paste sets on a cell that becomes a new box.
    EXPECT_EQ(grid.background(2, 2), 0xC6FFFFu);
    EXPECT_EQ(grid.textColour(2, 2), 0xFF0000u);
    EXPECT_EQ(grid.weight(2, 2), 2);
    // The target cell had no box, so there was no dialog of any kind.
    EXPECT_TRUE(desktop.calls.empty());
    // Pasting again elsewhere works from the same transfer file.
    select("C3");
    // The transfer file is kept after a paste, so a second paste reuses it.
    ops.paste();
    EXPECT_EQ(readBytes(file("C3")), "hello\r\n");
}

TEST_F(BoxOperationsTest, CopyTakesTheEditsNotYetSaved)
{
    put("A1", "old");
    fillGrid();
    // Copy saves the editor's unsaved text first, so clip.tmp gets it rather than old.
    selection.pendingEdit = "edited\r\n";
    ops.copy();
    EXPECT_EQ(readBytes(work() / "clip.tmp"), "edited\r\n");
}

TEST_F(BoxOperationsTest, PasteWithoutTransferFileDoesNothingAndAsksNothing)
{
    put("A1", "here");
    fillGrid();
    // With no clip.tmp, paste returns before asking anything or reselecting.
    ops.paste();
    EXPECT_EQ(readBytes(file("A1")), "here\r\n");
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(selection.reselects, 0);
}

TEST_F(BoxOperationsTest, PasteOntoAnExistingBoxAsksFirst)
{
    writeBytes(work() / "clip.tmp", "pasted\r\n");
    put("A1", "here");
    fillGrid();

    // Refused the first time, so A1 is unchanged; accepted the second time, so it is overwritten;
    // the same prompt is shown both times.
    desktop.okCancelAnswers = {false};
    ops.paste();
    EXPECT_EQ(readBytes(file("A1")), "here\r\n");

    desktop.okCancelAnswers = {true};
    ops.paste();
    EXPECT_EQ(readBytes(file("A1")), "pasted\r\n");
    EXPECT_EQ(desktop.texts("okCancel"), QStringList(2, boxHasFile));
}

TEST_F(BoxOperationsTest, PasteOntoAProtectedBoxLeavesItAndSaysSo)
{
    writeBytes(work() / "clip.tmp", "pasted\r\n");
    put("A1", "guarded", true);
    fillGrid();
    // A protected target keeps its text, and the refusal comes as a message naming the box file.
    ops.paste();
    EXPECT_EQ(readBytes(file("A1")), "guarded\r\n");
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("A001.txt は保護されているので、箱貼り付けはできません")});
}

TEST_F(BoxOperationsTest, CutRemovesTheBoxAndEmptiesItsCell)
{
    put("A2", "moving");
    fillGrid();
    select("A2");
    // Cut copies to clip.tmp, deletes the box file, turns the cell and panel white and clears the
    // editor once.
    ops.cut();
    EXPECT_FALSE(fileExists(file("A2")));
    EXPECT_EQ(readBytes(work() / "clip.tmp"), "moving\r\n");
    EXPECT_EQ(grid.text(1, 2), "");
    EXPECT_EQ(grid.background(1, 2), colours::white);
    EXPECT_EQ(selection.panelColour, colours::white);
    EXPECT_EQ(selection.editorClears, 1);
}

TEST_F(BoxOperationsTest, CutOfAProtectedBoxCopiesItButLeavesItInPlace)
{
    put("A2", "guarded", true);
    fillGrid();
    select("A2");
    // A protected box is still copied, but the removal is skipped, so the editor is not cleared.
    ops.cut();
    EXPECT_EQ(readBytes(file("A2")), "guarded\r\n");
    EXPECT_EQ(readBytes(work() / "clip.tmp"), "guarded\r\n");
    EXPECT_EQ(selection.editorClears, 0);
}

TEST_F(BoxOperationsTest, AFailedSaveOfTheCurrentBoxStopsEveryOperation)
{
    put("A1", "one");
    put("A2", "two");
    writeBytes(work() / "clip.tmp", "pasted\r\n");
    fillGrid();
    // When saving the current box fails, cut, remove, insert and paste all stop before the column
    // changes.
    selection.saveFails = true;
    ops.cut();
    ops.remove();
    ops.insert();
    ops.paste();
    EXPECT_EQ(columnBoxes('A'), "1:one 2:two");
}

// One row of a delete or insert table: the boxes in column A, the current row, the expected
// columnBoxes result and whether the protected-box message is expected.
struct ShiftCase {
    const char* name;
    std::vector<std::pair<int, bool>> boxes; // row, protected; the text is the row
    int current;
    std::string after;
    bool protectedMessage;
};

// Lets googletest name a failing case by its name field.
void PrintTo(const ShiftCase& shift, std::ostream* out) { *out << shift.name; }

class BoxDeleteTest : public BoxOperationsTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(BoxDeleteTest, BoxesBelowMoveUpByOneRow)
{
    // Each box's text is r plus its row, so the after strings show where every box came from.
    for (const auto& [row, guarded] : GetParam().boxes)
        put("A" + std::to_string(row), "r" + std::to_string(row), guarded);
    fillGrid();
    selection.cell = {1, GetParam().current};
    // Only a real box prompts, goes to clip.tmp and is trashed; an empty current cell asks
    // nothing.
    const bool hasBox = fileExists(folder() / boxFileName(selection.cell));
    if (hasBox)
        desktop.okCancelAnswers = {true};

    ops.remove();

    EXPECT_EQ(columnBoxes('A'), GetParam().after);
    EXPECT_EQ(desktop.messages(), GetParam().protectedMessage ? QStringList{protectedInColumn} : QStringList{});
    EXPECT_EQ(fileExists(work() / "clip.tmp"), hasBox);
    // The deleted box can be had back from the trash as well as by pasting.
    EXPECT_EQ(trashed().size(), hasBox ? 1u : 0u);
    // The editor ends on whatever is now in the current cell.
    EXPECT_GE(selection.reselects, 2);
    // Rows 1 to 11 cover every case; each cell must show its box's first line, or be empty when
    // the row has no box.
    for (int row = 1; row < 12; ++row) {
        const std::filesystem::path box = folder() / boxFileName({1, row});
        EXPECT_EQ(grid.text(1, row), fileExists(box) ? readBytes(box).substr(0, readBytes(box).find('\r')) : "")
            << "row " << row;
    }
}

// Deleting row 5 of 5, 6, 9 gives r6 on 5 and r9 on 8, so gaps are kept. From an empty row 3, r4
// and r7 move to 3 and 6 without a prompt. A protected row 8 stops the shift, so rows 8 and 9 stay
// while row 5 still takes r6.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxDeleteTest,
    ::testing::Values(ShiftCase{"GapsAreKept", {{5, false}, {6, false}, {9, false}}, 5, "5:r6 8:r9", false},
                      ShiftCase{"EmptyCellAsksNothing", {{4, false}, {7, false}}, 3, "3:r4 6:r7", false},
                      ShiftCase{"ProtectedBoxStopsTheShift",
                                {{5, false}, {6, false}, {8, true}, {9, false}}, 5, "5:r6 8:r8(p) 9:r9", true},
                      ShiftCase{"LastBox", {{2, false}}, 2, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxOperationsTest, DeleteCancelledChangesNothing)
{
    put("A1", "one");
    put("A2", "two");
    fillGrid();
    // Cancel at the delete prompt: both boxes stay and no clip.tmp is written.
    desktop.okCancelAnswers = {false};
    ops.remove();
    EXPECT_EQ(columnBoxes('A'), "1:one 2:two");
    EXPECT_FALSE(fileExists(work() / "clip.tmp"));
}

class BoxInsertTest : public BoxOperationsTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(BoxInsertTest, TheCurrentBoxAndThoseBelowMoveDownByOneRow)
{
    for (const auto& [row, guarded] : GetParam().boxes)
        put("A" + std::to_string(row), "r" + std::to_string(row), guarded);
    fillGrid();
    selection.cell = {1, GetParam().current};

    ops.insert();

    EXPECT_EQ(columnBoxes('A'), GetParam().after);
    EXPECT_EQ(desktop.messages(), GetParam().protectedMessage ? QStringList{protectedInColumn} : QStringList{});
}

// Inserting at row 3 of 3, 4, 7 gives 4, 5, 8. With row 6 protected, r7 and r8 move down while
// rows 3 to 6 stay. Rows past the grid's last row, up to 199 to 200, move as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxInsertTest,
    ::testing::Values(ShiftCase{"GapsAreKept", {{3, false}, {4, false}, {7, false}}, 3, "4:r3 5:r4 8:r7", false},
                      ShiftCase{"ProtectedBoxStopsTheShift",
                                {{3, false}, {4, false}, {5, false}, {6, true}, {7, false}, {8, false}},
                                3, "3:r3 4:r4 5:r5 6:r6(p) 8:r7 9:r8", true},
                      ShiftCase{"BoxesBeyondTheGridMoveToo", {{150, false}, {198, false}, {199, false}}, 150,
                                "151:r150 199:r198 200:r199", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxOperationsTest, InsertIsRefusedWhileBox999Exists)
{
    put("A3", "three");
    put("A999", "last");
    fillGrid();
    select("A3");
    ops.insert();
    // A box on row 999 has nowhere to go, so the insert is refused and nothing moves.
    EXPECT_EQ(columnBoxes('A'), "3:three 999:last");
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("999番目の箱あり 処理を中断します")});
}

TEST_F(BoxOperationsTest, ProtectAndUnprotect)
{
    put("A1", "box");
    fillGrid();
    // protect saves this edit first, then marks the file, disables the editor and colours the text
    // dark red; unprotect enables the editor again.
    selection.pendingEdit = "edited first\r\n";
    ops.protect();
    EXPECT_TRUE(isProtected(file("A1")));
    EXPECT_EQ(readBytes(file("A1")), "edited first\r\n");
    EXPECT_EQ(selection.editorEnabled, false);
    EXPECT_EQ(grid.textColour(1, 1), colours::darkRed);

    ops.unprotect();
    EXPECT_FALSE(isProtected(file("A1")));
    EXPECT_EQ(selection.editorEnabled, true);
}

// Inputs to boxMenuState (reference mode, box exists, box protected, clipboard has text) and the
// expected item states in the column order of the table's header comment.
struct MenuCase {
    const char* name;
    bool reference, exists, guarded, clipboard;
    BoxMenuState state;
};

void PrintTo(const MenuCase& menu, std::ostream* out) { *out << menu.name; }

class BoxMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(BoxMenuTest, ItemsAreEnabledByTheRulesInOrder)
{
    const MenuCase& c = GetParam();
    // A protected box leaves only copy, unprotect and files enabled; reference mode leaves only
    // copy and files, and on an empty cell leaves nothing.
    EXPECT_EQ(boxMenuState(c.reference, c.exists, c.guarded, c.clipboard), c.state);
}

//                                  cut    copy   paste  remove insert colour protect unprot editor files  clipIn
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxMenuTest,
    ::testing::Values(
        MenuCase{"PlainBox", false, true, false, true, {true, true, true, true, true, true, true, false, true, true, true}},
        MenuCase{"NoClipboardText", false, true, false, false,
                 {true, true, true, true, true, true, true, false, true, true, false}},
        MenuCase{"EmptyCell", false, false, false, true,
                 {false, false, true, true, true, false, false, false, false, false, true}},
        MenuCase{"ProtectedBox", false, true, true, true,
                 {false, true, false, false, false, false, false, true, false, true, false}},
        MenuCase{"ReferenceMode", true, true, false, true,
                 {false, true, false, false, false, false, false, false, false, true, false}},
        MenuCase{"ReferenceModeProtected", true, true, true, true,
                 {false, true, false, false, false, false, false, false, false, true, false}},
        MenuCase{"ReferenceModeEmptyCell", true, false, false, true,
                 {false, false, false, false, false, false, false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zadariv::testing
