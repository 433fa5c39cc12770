/*
 * Tests of ColumnOperations: copy, cut, paste, insert and remove of a whole column of boxes, and
 * how a column copy interacts with BoxOperations' single-box transfer file. Copy and cut fill the
 * transfer area with one clipNNNN.tmp per row, and paste sends the target column's boxes to the
 * trash and then writes those files back as boxes. Insert and remove shift box files and header
 * texts between columns, and they refuse when a protected box is in the way or, for insert, when
 * column Z is in use. The fixture labels each header " " plus its letter so a test can see where
 * each header went.
 */
#include "ops_fixture.h"

#include "ops/box_operations.h"
#include "ops/column_operations.h"
#include "store/box_files.h"

namespace zadariv::testing {
namespace {

class ColumnOperationsTest : public OpsTest {
protected:
    ColumnOperationsTest()
    {
        // Row 0 holds the headers; columns run 1 to columnCount, so 'A' is column 1.
        for (int column = 1; column <= BoxAddress::columnCount; ++column)
            grid.setText(column, 0, std::string(" ") + columnLetter(column));
    }
    // Maps a letter to its grid column, for example 'D' - 'A' + 1 = 4.
    void header(char letter, const std::string& text) { grid.setText(letter - 'A' + 1, 0, text); }
    std::string headerOf(char letter) const { return grid.text(letter - 'A' + 1, 0); }

    ColumnOperations ops{context};
};

TEST_F(ColumnOperationsTest, CopyFillsTheTransferAreaByRowAndPasteReplacesTheWholeColumn)
{
    put("B1", "one");
    put("B4", "four");
    put("B120", "hundred twenty");
    put("D2", "old two");
    put("D500", "old five hundred");
    // Not a box name, so a paste into D must leave it where it is.
    writeBytes(folder() / "D_notes.txt", "not a box\r\n");
    writeBytes(work() / "clip.tmp", "single\r\n");
    fillGrid();
    // The selected row does not limit the copy; every box in column B is taken.
    select("B4");
    ops.copy();

    // Each box becomes a transfer file named by its row padded to four digits, so B120 becomes
    // clip0120.tmp.
    EXPECT_EQ(transferFiles(), (std::map<std::string, std::string>{
                                   {"clip0001.tmp", "one"}, {"clip0004.tmp", "four"}, {"clip0120.tmp", "hundred twenty"}}));

    select("D1");
    // Accepts the question paste asks before it empties column D.
    desktop.okCancelAnswers = {true};
    ops.paste();
    // The question quotes column D's header text, including its leading space.
    EXPECT_EQ(desktop.texts("okCancel"),
              QStringList{QStringLiteral("列貼り付けを行なうと「 D」列の箱は全て削除されます\r\nよろしいですか？")});
    // D now holds exactly B's rows. D2 and D500 are gone because paste empties the column first,
    // and B is unchanged by the copy.
    EXPECT_EQ(columnBoxes('D'), "1:one 4:four 120:hundred twenty");
    EXPECT_EQ(columnBoxes('B'), "1:one 4:four 120:hundred twenty");
    // Only the column's box files go, and they go to the trash.
    EXPECT_EQ(readBytes(folder() / "D_notes.txt"), "not a box\r\n");
    EXPECT_EQ(trashed(), (std::vector<std::string>{"old five hundred", "old two"}));
    // D2 is cleared in the grid and D120 shows the pasted text, so the grid is refreshed along
    // with the files.
    EXPECT_EQ(grid.text(4, 2), "");
    EXPECT_EQ(grid.text(4, 120), "hundred twenty");
    // The transfer files stay for another paste.
    EXPECT_EQ(transferFiles().size(), 3u);
}

// The box copy writes clip.tmp; the column copy that follows must remove it, so the later box
// paste into C1 has nothing to write.
TEST_F(ColumnOperationsTest, ACopyAfterABoxCopyEmptiesTheSingleBoxTransferFile)
{
    put("A1", "single");
    put("B1", "column");
    fillGrid();
    BoxOperations boxes(context);
    boxes.copy();
    select("B1");
    ops.copy();
    EXPECT_FALSE(fileExists(work() / "clip.tmp"));
    select("C1");
    boxes.paste();
    EXPECT_FALSE(fileExists(file("C1")));
}

// B2 holds only a mark and shows no text, so neither copy nor cut takes it. After the cut it stays
// in the column, and the transfer area still holds only B1.
TEST_F(ColumnOperationsTest, ABoxThatShowsNoTextIsLeftByCutAndCopy)
{
    put("B1", "one");
    writeBytes(file("B2"), "!R\r\n");
    fillGrid();
    select("B1");
    ops.copy();
    EXPECT_EQ(transferFiles(), (std::map<std::string, std::string>{{"clip0001.tmp", "one"}}));
    ops.cut();
    EXPECT_EQ(transferFiles(), (std::map<std::string, std::string>{{"clip0001.tmp", "one"}}));
    EXPECT_EQ(columnBoxes('B'), "2:!R");
}

// The protected D2 blocks the paste even though the question would be accepted: the message names
// the header and file, nothing reaches the trash, and D3 stays.
TEST_F(ColumnOperationsTest, PasteIntoAColumnWithAProtectedBoxChangesNothing)
{
    header('D', " Ideas");
    put("D2", "mine", true);
    put("D3", "other");
    writeBytes(work() / "clip0001.tmp", "pasted\r\n");
    fillGrid();
    select("D1");
    desktop.okCancelAnswers = {true};
    ops.paste();
    EXPECT_EQ(desktop.messages(),
              QStringList{QStringLiteral("「 Ideas」列に保護箱 D002.txt があります\r\n処理を中断します")});
    EXPECT_EQ(columnBoxes('D'), "2:mine(p) 3:other");
    EXPECT_TRUE(trashed().empty());
}

TEST_F(ColumnOperationsTest, PasteCancelledWritesNothing)
{
    put("D3", "other");
    writeBytes(work() / "clip0001.tmp", "pasted\r\n");
    fillGrid();
    select("D1");
    desktop.okCancelAnswers = {false};
    ops.paste();
    EXPECT_EQ(columnBoxes('D'), "3:other");
}

// The earlier clip0005.tmp survives, so the protection check comes before the transfer area is
// cleared or filled.
TEST_F(ColumnOperationsTest, CutWithAProtectedBoxMovesNothing)
{
    put("C1", "one");
    put("C12", "guarded", true);
    writeBytes(work() / "clip0005.tmp", "earlier\r\n");
    fillGrid();
    select("C1");
    ops.cut();
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("C012.txt が保護されているので、列切り取りはできません")});
    EXPECT_EQ(columnBoxes('C'), "1:one 12:guarded(p)");
    EXPECT_EQ(transferFiles(), (std::map<std::string, std::string>{{"clip0005.tmp", "earlier"}}));
}

TEST_F(ColumnOperationsTest, CutMovesTheBoxesIntoTheTransferArea)
{
    put("C1", "one");
    put("C7", "seven");
    fillGrid();
    select("C7");
    ops.cut();
    // Cut empties the column on disk and in the grid, and leaves one transfer file per row.
    EXPECT_EQ(columnBoxes('C'), "");
    EXPECT_EQ(transferFiles(), (std::map<std::string, std::string>{{"clip0001.tmp", "one"}, {"clip0007.tmp", "seven"}}));
    EXPECT_EQ(grid.text(3, 7), "");
}

TEST_F(ColumnOperationsTest, InsertShiftsColumnsAndHeaderTextsRight)
{
    put("C1", "c one");
    put("D5", "d five");
    put("Y999", "y last");
    header('D', " Ideas");
    fillGrid();
    // Marks the header cell of D with weight 2, to show after the insert that the weight stays
    // with the cell.
    grid.setWeight(4, 0, 2);
    select("C1");
    // Inserting at C moves every column from C to Y one place right, so Y999 becomes Z999. Headers
    // shift too: C's " C" goes to D, D's " Ideas" to E, and the new C gets the bare letter.
    ops.insert();

    EXPECT_EQ(columnBoxes('C'), "");
    EXPECT_EQ(columnBoxes('D'), "1:c one");
    EXPECT_EQ(columnBoxes('E'), "5:d five");
    EXPECT_EQ(columnBoxes('Z'), "999:y last");
    EXPECT_EQ(headerOf('C'), "C");
    EXPECT_EQ(headerOf('D'), " C");
    EXPECT_EQ(headerOf('E'), " Ideas");
    EXPECT_EQ(headerOf('Z'), " Y");
    // Bold stays with the header cell, not with the text.
    EXPECT_EQ(grid.weight(4, 0), 2);
    EXPECT_EQ(grid.weight(5, 0), 1);
    // The grid follows the files: D1 now shows the old C1 text and C1 is blank.
    EXPECT_EQ(grid.text(4, 1), "c one");
    EXPECT_EQ(grid.text(3, 1), "");
}

TEST_F(ColumnOperationsTest, ABareLetterHeaderLeavesItsNeighbourAlone)
{
    // A bare-letter header that moves shows the letter of its new column: X's "X" ends up as "Y",
    // while " Named" moves to Z unchanged.
    header('X', "X");
    header('Y', " Named");
    fillGrid();
    select("X1");
    ops.insert();
    EXPECT_EQ(headerOf('X'), "X");
    EXPECT_EQ(headerOf('Y'), "Y");
    EXPECT_EQ(headerOf('Z'), " Named");
}

// One refused insert: the cell to select, the box files to write, and the single message expected.
struct RefusalCase {
    const char* name;
    std::string current;
    std::vector<std::pair<std::string, std::string>> boxes; // box, text ("!p" protects)
    QString message;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class ColumnInsertRefusalTest : public ColumnOperationsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ColumnInsertRefusalTest, NothingMoves)
{
    for (const auto& [box, text] : GetParam().boxes)
        text == "!p" ? put(box, "guarded", true) : writeBytes(file(box), text + "\r\n");
    fillGrid();
    select(GetParam().current);
    // Takes a snapshot of every column so the loop below can show that a refused insert moves no
    // box at all.
    std::map<std::string, std::string> before;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        before[std::string(1, letter)] = columnBoxes(letter);
    ops.insert();
    EXPECT_EQ(desktop.messages(), QStringList{GetParam().message});
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        EXPECT_EQ(columnBoxes(letter), before[std::string(1, letter)]) << letter;
    // Headers stay where they are too: Z keeps the fixture's " Z".
    EXPECT_EQ(headerOf('Z'), " Z");
}

// Refusals: inserting at Z itself; any file already in Z, even a mark-only box that shows no text;
// and a protected box to the right of the insert point, in F, that would have to move. The last
// argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnInsertRefusalTest,
    ::testing::Values(RefusalCase{"AtColumnZ", "Z1", {{"Z1", "z"}}, QStringLiteral("Z列への列挿入はできません")},
                      RefusalCase{"ColumnZHasText", "C1", {{"C1", "c"}, {"Z300", "z"}},
                                  QStringLiteral("Z列が空でないので、列挿入はできません")},
                      // A mark alone shows no text, but its file would block the move.
                      RefusalCase{"ColumnZHasAMarkOnlyBox", "C1", {{"C1", "c"}, {"Z3", "!R"}},
                                  QStringLiteral("Z列が空でないので、列挿入はできません")},
                      RefusalCase{"ProtectedBoxWouldMove", "C1", {{"C1", "c"}, {"F9", "!p"}},
                                  QStringLiteral("F009.txt が保護されているので、列挿入はできません")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColumnOperationsTest, DeleteAsksOnceThenShiftsColumnsLeft)
{
    put("A1", "a one");
    put("A2", "a two");
    put("B1", "b one");
    put("Z5", "z five");
    header('B', " Named");
    fillGrid();
    select("A1");
    desktop.okCancelAnswers = {true};
    // A holds boxes, so remove asks once, naming the first file, then trashes A's two boxes and
    // moves B through Z one column left.
    ops.remove();

    EXPECT_EQ(desktop.texts("okCancel"),
              QStringList{QStringLiteral("該当列にはファイル A001.txt 等があります\r\n継続して全て削除しますか？")});
    EXPECT_EQ(columnBoxes('A'), "1:b one");
    EXPECT_EQ(columnBoxes('Y'), "5:z five");
    EXPECT_EQ(columnBoxes('Z'), "");
    // Headers shift left with their columns: B's " Named" goes to A, C's " C" to B and Z's " Z" to
    // Y, while the vacated Z gets the bare letter.
    EXPECT_EQ(headerOf('A'), " Named");
    EXPECT_EQ(headerOf('B'), " C");
    EXPECT_EQ(headerOf('Y'), " Z");
    EXPECT_EQ(headerOf('Z'), "Z");
    EXPECT_EQ(trashed(), (std::vector<std::string>{"a one", "a two"}));
    // A2 is blank in the grid because B had no row 2 to move into it.
    EXPECT_EQ(grid.text(1, 2), "");
}

TEST_F(ColumnOperationsTest, DeleteWithAProtectedBoxToTheRightDeletesButDoesNotShift)
{
    put("X1", "x one");
    put("Y4", "guarded", true);
    put("Z2", "z two");
    fillGrid();
    select("X1");
    desktop.okCancelAnswers = {true};
    ops.remove();
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("Y004.txt が保護されているので、列削除はできません")});
    EXPECT_EQ(columnBoxes('X'), "");
    EXPECT_EQ(columnBoxes('Y'), "4:guarded(p)");
    EXPECT_EQ(columnBoxes('Z'), "2:z two");
}

TEST_F(ColumnOperationsTest, DeleteOfAColumnWithAProtectedBoxOrCancelledDeletesNothing)
{
    put("B1", "one");
    put("B3", "guarded", true);
    fillGrid();
    select("B1");
    // The first remove is cancelled and shows nothing; the confirmed second one meets the
    // protected B3. That gives a single message, and both boxes stay.
    desktop.okCancelAnswers = {false};
    ops.remove();
    desktop.okCancelAnswers = {true};
    ops.remove();
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("B003.txt が保護されているので、列削除はできません")});
    EXPECT_EQ(columnBoxes('B'), "1:one 3:guarded(p)");
}

TEST_F(ColumnOperationsTest, AnEmptyColumnIsDeletedWithoutAQuestion)
{
    put("C1", "c");
    fillGrid();
    // B has no boxes, so it is removed with no question and C's box moves into B.
    select("B1");
    ops.remove();
    EXPECT_TRUE(desktop.texts("okCancel").isEmpty());
    EXPECT_TRUE(desktop.messages().isEmpty());
    EXPECT_EQ(columnBoxes('B'), "1:c");
}

TEST_F(ColumnOperationsTest, LowerCaseBoxNamesMoveWithTheirColumn)
{
    // A lower-case name still counts as a box of column C: the insert at B moves it to D, and the
    // lower-case file is gone.
    writeBytes(folder() / "c003.txt", "lower\r\n");
    fillGrid();
    select("B1");
    ops.insert();
    EXPECT_FALSE(fileExists(folder() / "c003.txt"));
    EXPECT_EQ(columnBoxes('D'), "3:lower");
}

} // namespace
} // namespace zadariv::testing
