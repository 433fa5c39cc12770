/*
 * Exercises block cut, copy, paste and sort on a column of box files through the shared OpsTest
 * fixture, which supplies the grid, the box folder, a work folder of numbered transfer files and a
 * scripted desktop that records prompts and answers OK or Cancel from a queue. Each test seeds
 * boxes with put or raw transfer files, mirrors them into the grid with fillGrid, moves the
 * current cell with select, runs one operation and checks the column through columnBoxes, grid
 * cells and recorded dialogs. The sorting half checks swapSortOrder against a reference swap
 * procedure. It then drives applyBlockOrder with a rename limit to stop part way, and checks that
 * recoverParkedBox or the next sort puts the parked box back.
 */
#include "ops_fixture.h"

#include "ops/block_operations.h"
#include "ops/block_sort.h"
#include "store/box_files.h"

#include <algorithm>
#include <random>

namespace zadariv::testing {
namespace {

class BlockOperationsTest : public OpsTest {
protected:
    // Shares the fixture's context, so the operations see the grid, folders, desktop and selection
    // that each test seeds.
    BlockOperations ops{context};
};

TEST_F(BlockOperationsTest, CopyStopsAtTheFirstGapAndPastesAtAnotherRowAndColumn)
{
    // Row 13 stays empty, so the block starting at A10 ends after three boxes and r14 must not be
    // copied.
    for (int row : {10, 11, 12, 14})
        put("A" + std::to_string(row), "r" + std::to_string(row));
    fillGrid();
    select("A10");
    ops.copy();
    // Copy writes one numbered transfer file per box in block order, so the three boxes become
    // clip0001.tmp to clip0003.tmp.
    EXPECT_EQ(transferFiles(), (std::map<std::string, std::string>{
                                   {"clip0001.tmp", "r10"}, {"clip0002.tmp", "r11"}, {"clip0003.tmp", "r12"}}));

    // Sets the heading of column 3 on row 0, which the warning quotes as it stands, leading space
    // included.
    grid.setText(3, 0, " Notes");
    select("C50");
    // Pasting into another column asks once before clearing the range it covers, so a single OK
    // lets it go on.
    desktop.okCancelAnswers = {true};
    ops.paste();
    EXPECT_EQ(desktop.texts("okCancel"),
              QStringList{QStringLiteral("ブロック貼り付けを行なうと「 Notes」列の該当部分の箱は全て削除されます\r\nよろしいですか？")});
    // The three transfer files land on rows 50 to 52 in order, whatever rows they were copied
    // from.
    EXPECT_EQ(columnBoxes('C'), "50:r10 51:r11 52:r12");
    EXPECT_EQ(grid.text(3, 51), "r11");
}

TEST_F(BlockOperationsTest, PasteOverTwoBoxesAsksTwiceAndCancelOnTheSecondWritesNothing)
{
    // Three transfer files with no gap, so a paste at B5 covers B5 to B7.
    for (const char* name : {"clip0001.tmp", "clip0002.tmp", "clip0003.tmp"})
        writeBytes(work() / name, std::string("new ") + name + "\r\n");
    put("B5", "old five");
    put("B7", "old seven");
    fillGrid();
    select("B5");
    // The first answer accepts the column prompt that mid(1) skips below, the second accepts B005
    // and the third refuses B007. Every overwrite is confirmed before any file is written, so
    // refusing the last one leaves both old boxes as they were.
    desktop.okCancelAnswers = {true, true, false};
    ops.paste();
    EXPECT_EQ(desktop.texts("okCancel").mid(1),
              (QStringList{QStringLiteral("既にある箱 B005.txt に上書きします\r\nよろしいですか？"),
                           QStringLiteral("既にある箱 B007.txt に上書きします\r\nよろしいですか？")}));
    // B6 had no box, so it raised no overwrite prompt.
    EXPECT_EQ(columnBoxes('B'), "5:old five 7:old seven");

    // Accepting all three prompts replaces B5 and B7 and also fills the empty B6.
    desktop.okCancelAnswers = {true, true, true};
    ops.paste();
    EXPECT_EQ(columnBoxes('B'), "5:new clip0001.tmp 6:new clip0002.tmp 7:new clip0003.tmp");
    // The boxes written over are in the trash.
    EXPECT_EQ(trashed(), (std::vector<std::string>{"old five", "old seven"}));
}

TEST_F(BlockOperationsTest, PasteOverAProtectedBoxWritesNothing)
{
    writeBytes(work() / "clip0001.tmp", "one\r\n");
    writeBytes(work() / "clip0002.tmp", "two\r\n");
    // B6 lies inside the range B5 to B6 that the two transfer files would cover, and the third
    // argument to put protects it.
    put("B6", "guarded", true);
    fillGrid();
    select("B5");
    desktop.okCancelAnswers = {true, true};
    ops.paste();
    // No heading was set for column B, so the column name in the message is empty.
    EXPECT_EQ(desktop.messages(),
              QStringList{QStringLiteral("「」列に保護箱 B006.txt があります\r\n処理を中断します")});
    // B5 gets nothing either, because the protected box is found before any write.
    EXPECT_EQ(columnBoxes('B'), "6:guarded(p)");
}

TEST_F(BlockOperationsTest, PastePastRow999IsRefusedBeforeAnythingIsWritten)
{
    // Because clip0003 exists, the range from B998 reaches row 1000, so the paste is refused even
    // though clip0002 is missing.
    writeBytes(work() / "clip0001.tmp", "one\r\n");
    writeBytes(work() / "clip0003.tmp", "three\r\n");
    fillGrid();
    select("B998");
    desktop.okCancelAnswers = {true};
    ops.paste();
    EXPECT_EQ(desktop.messages().size(), 1);
    // One message and no box at all in column B, not even on rows 998 and 999.
    EXPECT_EQ(columnBoxes('B'), "");
}

TEST_F(BlockOperationsTest, CutOfABlockWithAProtectedBoxMovesNothing)
{
    // With no select call the block starts at the fixture's current cell, which the message and
    // result show to be A1.
    put("A1", "one");
    put("A2", "guarded", true);
    // A4 is protected as well but lies past the gap at row 3, so only A002 is named.
    put("A4", "after the gap", true);
    fillGrid();
    ops.cut();
    EXPECT_EQ(desktop.messages(),
              QStringList{QStringLiteral("A002.txt が保護されているので、ブロック切り取りはできません")});
    // The whole block is checked before anything moves, so the unprotected A1 stays too.
    EXPECT_EQ(columnBoxes('A'), "1:one 2:guarded(p) 4:after the gap(p)");
}

TEST_F(BlockOperationsTest, CutMovesTheBlockOnlyAndEmptiesTheSingleTransferFile)
{
    put("A1", "one");
    put("A2", "two");
    put("A4", "after the gap");
    // A single-box transfer file left from a box copy; after the block cut it no longer shows
    // among the transfer files.
    writeBytes(work() / "clip.tmp", "single\r\n");
    fillGrid();
    ops.cut();
    // A4 stays on row 4: the cut removes rows 1 and 2 without moving later boxes up.
    EXPECT_EQ(columnBoxes('A'), "4:after the gap");
    EXPECT_EQ(transferFiles(), (std::map<std::string, std::string>{{"clip0001.tmp", "one"}, {"clip0002.tmp", "two"}}));
}

TEST_F(BlockOperationsTest, AnEmptyCurrentCellDoesNothing)
{
    // A1 is empty, so cut, copy and sort each stop at once: nothing moves, no transfer file is
    // written and the selection is never reselected.
    put("A2", "two");
    fillGrid();
    ops.cut();
    ops.copy();
    BlockSort(context).sort(SortOrder::Ascending);
    EXPECT_EQ(columnBoxes('A'), "2:two");
    EXPECT_TRUE(transferFiles().empty());
    EXPECT_EQ(selection.reselects, 0);
}

// ---- Sorting

// The swap procedure itself, performed as written, for comparison.
std::vector<std::string> swapProcedure(std::vector<std::string> texts, bool ascending)
{
    // For each position b, any later item that is out of order is swapped into b at once, so b
    // ends with the extreme value while equal keys can change their relative order.
    for (std::size_t b = 0; b + 1 < texts.size(); ++b)
        for (std::size_t a = b + 1; a < texts.size(); ++a)
            if (ascending ? texts[b] > texts[a] : texts[b] < texts[a])
                std::swap(texts[b], texts[a]);
    return texts;
}

class BlockSortTest : public OpsTest {
protected:
    // Writes texts[i] to row first+i of column A, so rows follow the vector with no gaps.
    void putColumn(const std::vector<std::string>& texts, int first = 1)
    {
        for (std::size_t i = 0; i < texts.size(); ++i)
            put("A" + std::to_string(first + static_cast<int>(i)), texts[i]);
    }
    void setTime(const std::string& box, int secondsAfter)
    {
        // A fixed instant; only the differences between boxes, given in seconds after it, matter
        // to the tests.
        const FileTime base = FileTime(std::chrono::seconds(1'700'000'000));
        setModificationTime(file(box), base + std::chrono::seconds(secondsAfter));
    }
    BlockSort sorter{context};
};

TEST_F(BlockSortTest, TextIsComparedByteByByte)
{
    // Byte order puts uppercase B (0x42) before a and b (0x61, 0x62), and the prefix a before ab.
    putColumn({"b", "a", "ab", "B"});
    fillGrid();
    sorter.sort(SortOrder::Ascending);
    EXPECT_EQ(columnBoxes('A'), "1:B 2:a 3:ab 4:b");
    sorter.sort(SortOrder::Descending);
    EXPECT_EQ(columnBoxes('A'), "1:b 2:ab 3:a 4:B");
    // The grid is refreshed as well, with the first box on row 1 and the last on row 4.
    EXPECT_EQ(grid.text(1, 1), "b");
    EXPECT_EQ(grid.text(1, 4), "B");
    // A sort that completes leaves neither the parking file nor its note behind.
    EXPECT_FALSE(fileExists(folder() / "sort.tmp"));
    EXPECT_FALSE(fileExists(folder() / "sort.ini"));
}

TEST_F(BlockSortTest, ShiftJisBytesSortAboveAscii)
{
    // あ is 82 A0 and ア is 83 41: both lead bytes sort above every ASCII byte.
    putColumn({"\x83\x41", "z", "\x82\xa0", "Z"});
    fillGrid();
    sorter.sort(SortOrder::Ascending);
    EXPECT_EQ(columnBoxes('A'), "1:Z 2:z 3:\x82\xa0 4:\x83\x41");
}

TEST_F(BlockSortTest, TheSortStopsAtTheFirstEmptyCellAndStartsAtTheCurrentRow)
{
    // Rows 1 to 4 hold d c b a, row 5 is a gap, and row 6 holds a text that would sort first if it
    // were taken in.
    putColumn({"d", "c", "b", "a"});
    put("A6", "0 after the gap");
    fillGrid();
    select("A2");
    sorter.sort(SortOrder::Ascending);
    // Row 1 stays because the sort starts at the selected A2, and row 6 stays because the block
    // ends at the gap.
    EXPECT_EQ(columnBoxes('A'), "1:d 2:a 3:b 4:c 6:0 after the gap");
}

TEST_F(BlockSortTest, TimesSortNewestOrOldestFirstWithTwoSecondSteps)
{
    putColumn({"t0", "t10", "t5", "t11"});
    setTime("A1", 0);
    setTime("A2", 10);
    setTime("A3", 5);
    setTime("A4", 11); // the same two-second step as t10
    fillGrid();
    sorter.sort(SortOrder::NewestFirst);
    // t10 and t11 are equal keys: the procedure never swaps them with each other.
    EXPECT_EQ(columnBoxes('A'), "1:t10 2:t11 3:t5 4:t0");
    // From t10 t11 t5 t0 the procedure gives t0 t5 t10 t11; t11 reaches row 4 only by swapping
    // with t5, never with the equal t10.
    sorter.sort(SortOrder::OldestFirst);
    EXPECT_EQ(columnBoxes('A'), "1:t0 2:t5 3:t10 4:t11");
}

TEST(PackedTimeTest, TwoSecondStepsOfLocalTime)
{
    const FileTime base = FileTime(std::chrono::seconds(1'700'000'000)); // an even second
    // 1999 ms later is still in the same two-second step, while 2 s later is the next step.
    EXPECT_EQ(packedLocalTime(base), packedLocalTime(base + std::chrono::milliseconds(1999)));
    EXPECT_LT(packedLocalTime(base), packedLocalTime(base + std::chrono::seconds(2)));
    // 400 days later still compares greater, so the packed value orders across days and years, not
    // only within one day.
    EXPECT_LT(packedLocalTime(base), packedLocalTime(base + std::chrono::hours(24 * 400)));
}

TEST(SwapSortOrderTest, GivesTheSwapProceduresOrderIncludingItsInstability)
{
    // Equal keys with a marker: the swap procedure is not stable, and the order it
    // leaves equal keys in is what stored document boxes show.
    std::mt19937 random(7);
    // 200 rounds of 1 to 30 texts whose first byte is one of a to d, so ties are common; the
    // #index suffix makes every text distinct, which exposes where equal keys end up.
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> texts;
        const int size = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < size; ++i)
            texts.push_back(std::string(1, static_cast<char>('a' + random() % 4)) + "#" + std::to_string(i));
        for (bool ascending : {true, false}) {
            std::vector<SortKey> keys;
            // Each key holds only the first letter and a zero time, so texts that share a letter
            // tie.
            for (const auto& text : texts)
                keys.push_back({text.substr(0, 1), 0});
            // For each result position, origin holds the index of the input text placed there.
            const std::vector<int> origin =
                swapSortOrder(keys, ascending ? SortOrder::Ascending : SortOrder::Descending);
            std::vector<std::string> ours;
            for (int index : origin)
                ours.push_back(texts[static_cast<std::size_t>(index)]);
            // The procedure run on the marked texts compares only the first byte.
            std::vector<std::string> expected = texts;
            for (std::size_t b = 0; b + 1 < expected.size(); ++b)
                for (std::size_t a = b + 1; a < expected.size(); ++a)
                    if (ascending ? expected[b][0] > expected[a][0] : expected[b][0] < expected[a][0])
                        std::swap(expected[b], expected[a]);
            ASSERT_EQ(ours, expected) << "round " << round;
        }
    }
    // Trace: b a ab B becomes a b ab B, then B b ab a; row 2 then gives B ab b a and B a b ab; row
    // 3 gives B a ab b.
    EXPECT_EQ(swapProcedure({"b", "a", "ab", "B"}, true), (std::vector<std::string>{"B", "a", "ab", "b"}));
}

TEST_F(BlockSortTest, ProtectedBoxesTakePartAndKeepTheirProtection)
{
    // A1 holds c and is protected before the grid is filled.
    putColumn({"c", "a"});
    protectFile(file("A1"));
    fillGrid();
    sorter.sort(SortOrder::Ascending);
    // Protection goes with the text: c moves to row 2 still protected, and its cell shows the dark
    // red text colour.
    EXPECT_EQ(columnBoxes('A'), "1:a 2:c(p)");
    EXPECT_EQ(grid.textColour(1, 2), colours::darkRed);
}

TEST_F(BlockSortTest, TheCurrentBoxsEditsAreSavedBeforeTheKeysAreRead)
{
    putColumn({"m", "k"});
    fillGrid();
    // Unsaved text of the current box A1; it is saved first, so the box sorted after k holds z
    // edited rather than m.
    selection.pendingEdit = "z edited\r\n";
    sorter.sort(SortOrder::Ascending);
    EXPECT_EQ(columnBoxes('A'), "1:k 2:z edited");
}

TEST_F(BlockSortTest, ACrashAfterTheFirstRenameLosesNoBoxAndTheNextSortPutsItBack)
{
    // e d c b a on rows 3 to 7.
    putColumn({"e", "d", "c", "b", "a"}, 3);
    fillGrid();
    select("A3");
    int renames = 0;
    // Reverses the block: result position 0 takes input 4 (a) and so on.
    const std::vector<int> origin = {4, 3, 2, 1, 0};
    // The last argument allows only the first rename, which parks A3's box e in sort.tmp and
    // leaves row 3 empty.
    EXPECT_FALSE(applyBlockOrder(context, 1, 3, origin, nullptr, [&] { return ++renames <= 1; }));
    ASSERT_TRUE(fileExists(folder() / "sort.tmp"));
    EXPECT_EQ(columnBoxes('A'), "4:d 5:c 6:b 7:a");

    // The next sort first puts the parked box back into the free box of its block.
    sorter.sort(SortOrder::Ascending);
    // The message names the parked box's text and the row it went back to.
    EXPECT_EQ(desktop.messages(),
              QStringList{QStringLiteral("並び替えの途中で sort.tmp に残った箱「e」を A003.txt に戻しました")});
    EXPECT_EQ(columnBoxes('A'), "3:a 4:b 5:c 6:d 7:e");
    EXPECT_FALSE(fileExists(folder() / "sort.tmp"));
    EXPECT_FALSE(fileExists(folder() / "sort.ini"));
}

TEST_F(BlockSortTest, ACrashInTheMiddleOfACycleLeavesOneHoleThatRecoveryFills)
{
    putColumn({"e", "a", "b", "c", "d"});
    fillGrid();
    // One cycle of five: a crash after three of its six renames.
    const std::vector<int> origin = {1, 2, 3, 4, 0};
    int renames = 0;
    // The three renames park e from row 1, move a into row 1 and move b into row 2, so row 3 is
    // the one hole and e is in sort.tmp.
    EXPECT_FALSE(applyBlockOrder(context, 1, 1, origin, nullptr, [&] { return ++renames <= 3; }));
    EXPECT_EQ(columnBoxes('A'), "1:a 2:b 4:c 5:d");

    // An opening of the document box does the same; the note names the column even
    // when the user sits in another one.
    EXPECT_TRUE(recoverParkedBox(context, 2));
    // e fills row 3, the hole in its block, and the grid shows it there.
    EXPECT_EQ(columnBoxes('A'), "1:a 2:b 3:e 4:c 5:d");
    EXPECT_EQ(grid.text(1, 3), "e");
}

TEST_F(BlockSortTest, AParkedBoxWithoutANoteGoesToTheFirstFreeBoxOfTheGivenColumn)
{
    put("B1", "one");
    // sort.tmp without sort.ini: the box goes to the first free row of the column passed in, B2
    // after the box at B1.
    writeBytes(folder() / "sort.tmp", "stray\r\n");
    fillGrid();
    EXPECT_TRUE(recoverParkedBox(context, 2));
    EXPECT_EQ(columnBoxes('B'), "1:one 2:stray");
}

TEST_F(BlockSortTest, AFullBlockOf999BoxesSortsWithOneRenamePerMovedBoxPlusOnePerCycle)
{
    std::vector<std::string> texts;
    // 7919 shares no factor with 999, so (i*7919)%999 visits 0 to 998 once each, and the texts are
    // 1000 to 1998 shuffled.
    for (int i = 0; i < 999; ++i)
        texts.push_back(std::to_string((i * 7919) % 999 + 1000));
    putColumn(texts);
    // 999 boxes need rows 1 to 999 plus the heading row 0.
    grid.setRowCount(1000);
    fillGrid();
    sorter.sort(SortOrder::Ascending);
    std::string expected;
    for (int row = 1; row <= 999; ++row)
        expected += (row > 1 ? " " : "") + std::to_string(row) + ":" + std::to_string(row + 999);
    EXPECT_EQ(columnBoxes('A'), expected);
    // Progress is closed back to depth zero and has advanced without going past its announced step
    // count.
    EXPECT_EQ(desktop.progressDepth, 0);
    EXPECT_GT(desktop.progressDone, 0);
    EXPECT_LE(desktop.progressDone, desktop.progressSteps);
}

} // namespace
} // namespace zadariv::testing
