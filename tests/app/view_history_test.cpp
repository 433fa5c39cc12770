/*
 * These tests cover ViewHistory, BoxJumps, the jump-back sign and columnCountView. ViewHistory
 * keeps numbered slots of recently viewed boxes, each a key and a title. As registering {3, 11}
 * giving 3011 shows, a key is the column times 1000 plus the row. Registering puts a box in slot 1
 * and pushes the others down. BoxJumps moves a GridCursor through a BoxSession that loads and
 * saves box files in a temporary folder. The FakeGrid here asks the session before every move, so
 * the tests can see which cells were passed and which boxes were loaded.
 */
#include "app/view_history.h"
#include "fake_desktop_services.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include "store/box_files.h"
#include "store/cp932_codec.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

std::string sjis(const QString& text)
{
    return cp932::encode(text).bytes;
}

// ---- Registering

struct RegisterCase {
    const char* name;
    // Slot 1 is the first element. Slots beyond the vector are left empty with key 0.
    std::vector<std::int32_t> before; // slot keys from slot 1 on, the rest empty
    std::int32_t key;
    std::vector<std::int32_t> after;
};

class RegisterTest : public ::testing::TestWithParam<RegisterCase> {};

ViewHistory::Entries slotsWithKeys(const std::vector<std::int32_t>& keys)
{
    // Value-initialising the entries leaves every unused slot with key 0.
    ViewHistory::Entries entries{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        entries[i] = {keys[i], "title " + std::to_string(keys[i])};
    return entries;
}

std::vector<std::int32_t> keysOf(const ViewHistory& history)
{
    std::vector<std::int32_t> keys;
    for (const HistoryEntry& entry : history.entries())
        keys.push_back(entry.tag);
    // Only trailing empty slots are trimmed. An empty slot between filled ones stays in the list
    // as 0.
    while (!keys.empty() && keys.back() == 0)
        keys.pop_back();
    return keys;
}

TEST_P(RegisterTest, SlotsAfterRegistering)
{
    const RegisterCase& c = GetParam();
    ViewHistory history;
    history.setEntries(slotsWithKeys(c.before));

    // addressOf turns the key back into a column and row. For example, 2005 becomes column 2, row
    // 5.
    ASSERT_TRUE(history.registerBox(ViewHistory::addressOf(c.key), "new title"));

    EXPECT_EQ(keysOf(history), c.after);
    EXPECT_EQ(history.slot(1).title, "new title");
}

constexpr std::int32_t A = 1001, B = 2005, C = 3010, D = 26999;

INSTANTIATE_TEST_SUITE_P(
    ViewHistory, RegisterTest,
    ::testing::Values(
        RegisterCase{"IntoEmptyHistory", {}, B, {B}},
        RegisterCase{"OlderCopyInTheMiddle", {A, C, B, D}, B, {B, A, C, D}},
        RegisterCase{"SameBoxAgainStaysOnTop", {B, A}, B, {B, A}},
        RegisterCase{"EmptySlotsMoveDownLikeTheOthers", {A, 0, C}, B, {B, A, 0, C}},
        RegisterCase{"FullHistoryDropsTheOldest",
                     {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010},
                     B,
                     {B, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}},
        RegisterCase{"CopyInTheLastSlotOfAFullHistory",
                     {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, B},
                     B,
                     {B, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewHistory, ElevenBoxesLeaveTheLastTenWithTheNewestOnTop)
{
    ViewHistory history;
    for (int row = 1; row <= 11; ++row)
        history.registerBox({3, row}, "box " + std::to_string(row));

    // Ten boxes are kept. Registering the eleventh drops row 1, and slot 10 holds the oldest one
    // still kept, row 2.
    EXPECT_EQ(keysOf(history), (std::vector<std::int32_t>{3011, 3010, 3009, 3008, 3007, 3006, 3005, 3004, 3003, 3002}));
    EXPECT_EQ(history.slot(10).title, "box 2");
}

TEST(ViewHistory, SameBoxTwiceKeepsOneEntryWithTheNewerTitle)
{
    ViewHistory history;
    history.registerBox({2, 5}, "old");
    history.registerBox({1, 1}, "other");
    history.registerBox({2, 5}, "new");

    EXPECT_EQ(keysOf(history), (std::vector<std::int32_t>{2005, 1001}));
    EXPECT_EQ(history.slot(1).title, "new");
}

TEST(ViewHistory, TitleIsTheLineWithoutItsLineEnd)
{
    ViewHistory history;
    history.registerBox({2, 5}, "title\r");
    EXPECT_EQ(history.slot(1).title, "title");
}

TEST(ViewHistory, EmptyTitleRegistersNothing)
{
    ViewHistory history;
    history.setEntries(slotsWithKeys({A}));

    EXPECT_FALSE(history.registerBox({2, 5}, ""));
    // A title that is only a line end counts as empty once the "\r" is removed.
    EXPECT_FALSE(history.registerBox({2, 5}, "\r"));
    EXPECT_EQ(keysOf(history), (std::vector<std::int32_t>{A}));
}

// ---- Jumps, with a grid stand-in that asks the session like the grid widget does

class FakeGrid : public GridCursor {
public:
    FakeGrid(BoxSession& session, int rows) : session_(session), rows_(rows) {}

    BoxAddress current() const override { return at; }
    bool moveTo(int column, int row) override
    {
        // Staying on the current cell succeeds without asking the session, so nothing is reloaded
        // or recorded.
        if (BoxAddress{column, row} == at)
            return true;
        // If the session refuses the cell, for example because the box left behind cannot be
        // saved, the position stays where it was.
        if (!session_.selectCell(column, row))
            return false;
        at = {column, row};
        moves.push_back(at);
        return true;
    }
    bool holds(int column, int row) const override
    {
        // Columns are accepted from 0 to columnCount inclusive, and rows from 0 up to one less
        // than the row count given.
        return column >= 0 && column <= BoxAddress::columnCount && row >= 0 && row < rows_;
    }

    BoxAddress at{1, 1};
    std::vector<BoxAddress> moves;

private:
    BoxSession& session_;
    int rows_;
};

class BoxJumpsTest : public ::testing::Test {
protected:
    // The members are declared in the order of their dependencies. Each is constructed after what
    // it refers to, so the session sees a built editor, cell model and desktop.
    BoxJumpsTest() : cells(27, 1000), session(editor, cells, desktop), grid(session, 60), jumps(session, grid)
    {
        std::filesystem::create_directory(memo);
        session.setFolder(memo);
        writeBytes(memo / "A001.txt", "first");
        writeBytes(memo / "B001.txt", "beside");
        writeBytes(memo / "C007.txt", "seventh");
        // Selecting A1 loads A001.txt, so every test starts on the box that holds "first".
        session.selectCell(1, 1);
    }

    void select(int column, int row)
    {
        ASSERT_TRUE(grid.moveTo(column, row));
    }
    std::string editorText() const { return std::string(editor.GetLine(0)); }

    testing::TempDir dir;
    std::filesystem::path memo = dir / "memo";
    testing::FakeDesktopServices desktop;
    EditorModel editor;
    CellModel cells;
    BoxSession session;
    FakeGrid grid;
    BoxJumps jumps;
};

TEST_F(BoxJumpsTest, TwoJumpsBackReturnToTheStartAndLeaveTheSignAsItWas)
{
    select(3, 1);
    select(3, 7);
    ASSERT_EQ(session.previousBox(), (BoxAddress{3, 1}));
    select(1, 7);
    // Each real move records the box left as the previous one. After A7 then A1, the previous box
    // is A7.
    select(1, 1); // previous box is now A7, current A1
    std::string sign = initialJumpBackSign();

    ASSERT_TRUE(jumps.jumpBack());
    sign = toggledJumpBackSign(sign);
    EXPECT_EQ(grid.at, (BoxAddress{1, 7}));
    // The sign alternates on each jump back. After two jumps it is back at its starting text.
    EXPECT_EQ(sign, sjis(QStringLiteral(" ⇒")));

    ASSERT_TRUE(jumps.jumpBack());
    sign = toggledJumpBackSign(sign);
    EXPECT_EQ(grid.at, (BoxAddress{1, 1}));
    EXPECT_EQ(editorText(), "first");
    EXPECT_EQ(sign, initialJumpBackSign());
}

TEST_F(BoxJumpsTest, OnlyTheFinalBoxIsLoadedAndTheBoxLeftIsSaved)
{
    select(3, 7);
    select(2, 1); // previous C7
    editor.InsertText("edited ");
    grid.moves.clear();

    ASSERT_TRUE(jumps.jumpBack());

    // The box that was left is saved, and a line end is added to its edited text.
    EXPECT_EQ(readBytes(memo / "B001.txt"), "edited beside\r\n");
    EXPECT_EQ(editorText(), "seventh");
    // The grid passed C1 on the way: C1 is an empty cell, and a selection there would
    // have made it grey.
    EXPECT_NE(cells.background(3, 1), colours::greyText);
    EXPECT_EQ(session.previousBox(), (BoxAddress{2, 1}));
    EXPECT_FALSE(session.suppressed());
}

TEST_F(BoxJumpsTest, JumpBackWithinTheRowIsOneColumnMove)
{
    select(2, 1); // previous A1, same row
    grid.moves.clear();

    ASSERT_TRUE(jumps.jumpBack());

    EXPECT_EQ(grid.moves, (std::vector<BoxAddress>{{1, 1}}));
    EXPECT_EQ(editorText(), "first");
    EXPECT_EQ(session.previousBox(), (BoxAddress{2, 1}));
}

TEST_F(BoxJumpsTest, JumpBackThatCannotSaveKeepsTheGridOnTheEditedBox)
{
    select(3, 7);
    select(2, 1);
    editor.InsertText("edited ");
    // Renaming the folder makes the save fail. The jump is then refused with one message, and both
    // the position and the previous box stay as they were.
    std::filesystem::rename(memo, dir / "moved"); // the save has nowhere to go

    EXPECT_FALSE(jumps.jumpBack());

    EXPECT_EQ(desktop.messages().size(), 1);
    EXPECT_EQ(grid.at, (BoxAddress{2, 1}));
    EXPECT_EQ(session.currentBox(), memo / "B001.txt");
    EXPECT_EQ(editorText(), "edited beside");
    // Ctrl+B again, once there is room, still goes where the user meant.
    EXPECT_EQ(session.previousBox(), (BoxAddress{3, 7}));
    EXPECT_FALSE(session.suppressed());
}

TEST_F(BoxJumpsTest, HistoryJumpLoadsOnlyTheFinalBox)
{
    select(2, 1);
    grid.moves.clear();

    ASSERT_TRUE(jumps.jumpTo(3007));

    // The jump moves the column first and then the row. C1 is passed on the way, but only C7 is
    // loaded.
    EXPECT_EQ(grid.moves, (std::vector<BoxAddress>{{3, 1}, {3, 7}}));
    EXPECT_EQ(editorText(), "seventh");
    EXPECT_NE(cells.background(3, 1), colours::greyText);
    // Jump-back returns to where the user was, not to the corner passed on the way.
    EXPECT_EQ(session.previousBox(), (BoxAddress{2, 1}));
}

TEST_F(BoxJumpsTest, HistoryKeysOutsideTheGridAreIgnored)
{
    // The rejected keys are 0, negatives, column 27 (27001), row 0 (1000) and row 999, past the
    // fixture's 60 rows (3999).
    for (std::int32_t key : {0, 27001, 1000, 3999, -5})
        EXPECT_FALSE(jumps.jumpTo(key)) << key;
    EXPECT_EQ(grid.at, (BoxAddress{1, 1}));
    EXPECT_TRUE(grid.moves.empty());
}

TEST_F(BoxJumpsTest, TopLeftGoesToA1)
{
    select(3, 7);
    jumps.topLeft();
    EXPECT_EQ(grid.at, (BoxAddress{1, 1}));
    EXPECT_EQ(editorText(), "first");
    EXPECT_EQ(session.previousBox(), (BoxAddress{3, 7}));
}

TEST_F(BoxJumpsTest, JumpBackToARowTheGridNoLongerHasDoesNothing)
{
    // Row 200 lies past the fixture's 60 rows, so the jump is refused and the grid does not move.
    session.setPreviousBox({2, 200}); // left in a larger document box
    EXPECT_FALSE(jumps.jumpBack());
    EXPECT_EQ(grid.at, (BoxAddress{1, 1}));
}

TEST(JumpBackSign, OtherTextsStay)
{
    // Only the two jump-back signs are toggled. Any other text, including empty text, comes back
    // unchanged.
    EXPECT_EQ(toggledJumpBackSign("x"), "x");
    EXPECT_EQ(toggledJumpBackSign(""), "");
}

// ---- Column-count view

TEST(ColumnCountView, WidthFormula)
{
    struct Case {
        int width, fontHeight, count, columnWidth, headerWidth;
    };
    // In every case the expected header width is three times the font height: 36 for a height of
    // 12 and 48 for a height of 16.
    for (const Case& c : {Case{1200, 12, 26, 42, 36}, Case{1200, 12, 1, 1133, 36}, Case{610, 16, 13, 39, 48},
                          Case{610, 16, 6, 87, 48}})
    {
        const ColumnCountView view = columnCountView(c.width, c.fontHeight, c.count);
        EXPECT_EQ(view.columnWidth, c.columnWidth) << c.width << " " << c.count;
        EXPECT_EQ(view.headerWidth, c.headerWidth);
    }
}

} // namespace
} // namespace zadariv
