/*
 * Tests for undo and redo, at two levels: through EditorModel, where typing, selection replacement
 * and relayout each become undo steps, and directly on TUndoBuff, where entries carry a group
 * number and the undo limit drops whole groups. Edited() is tested against the saved mark set by
 * setEdited(false), including the case where history moves past that mark. Observer events show
 * the undo state reported after each recorded entry, undo and redo.
 */
#include "editor_test_support.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::configureLikeMainWindow;
using testing::linesOf;
using testing::loadBytes;
using testing::RecordingObserver;
using Lines = std::vector<std::string>;

TEST(Undo, EachTypedCharacterIsOneStep)
{
    EditorModel model;
    // The text starts out empty and loaded, so the three characters give exactly three entries.
    loadBytes(model, "", 0);
    for (const char* c : {"a", "b", "c"})
        model.InsertText(c);
    EXPECT_TRUE(model.Edited());
    model.Undo();
    EXPECT_EQ(model.GetLine(0), "ab");
    model.Undo();
    model.Undo();
    EXPECT_EQ(model.GetLine(0), "");
    EXPECT_FALSE(model.Edited());
    model.Redo();
    EXPECT_EQ(model.GetLine(0), "a");
    // Redo puts the caret where it was before the change it replays, which is column 0, not after
    // the a.
    EXPECT_EQ(model.caret(), (Position{0, 0})) << "the caret goes where it was when the change was made";
}

TEST(Undo, UndoRightAfterALoadDoesNothingAndTellsNobody)
{
    EditorModel model;
    loadBytes(model, "x\r\n", 0);
    RecordingObserver observer;
    model.setObserver(&observer);
    model.Undo();
    EXPECT_EQ(observer.count("undo"), 0);
    // The loaded text stays as it is, including the trailing empty line after "x\r".
    EXPECT_EQ(linesOf(model), (Lines{"x\r", ""}));
}

TEST(Undo, ASelectionReplacedByTypingIsOneStepWithItsRelayout)
{
    EditorModel model;
    configureLikeMainWindow(model);
    const std::string text = std::string(100, '=') + "\r\nsecond\r\n";
    loadBytes(model, text, lmReflow);
    const Lines before = linesOf(model);
    model.selection().SetAnchorA({3, 0});
    // This stream selection spans a wrapped line, so typing over it both deletes and reflows.
    model.selection().SetAnchorB({20, 1});
    model.InsertText("XY");
    EXPECT_NE(linesOf(model), before);
    model.Undo();
    EXPECT_EQ(linesOf(model), before);
    // Deletion, insertion and relayout all undo as one step, and nothing older remains.
    EXPECT_FALSE(model.canUndo());
}

TEST(Undo, NewEditAfterUndoDropsTheRedoEntries)
{
    EditorModel model;
    model.InsertText("a");
    model.InsertText("b");
    model.Undo();
    // A new edit after Undo discards the undone b, so the following Redo has nothing to replay.
    model.InsertText("c");
    model.Redo();
    EXPECT_EQ(model.GetLine(0), "ac");
}

TEST(Undo, EditedFollowsTheSavedMark)
{
    EditorModel model;
    model.setEdited(true);
    EXPECT_FALSE(model.Edited()) << "no entry yet: position and mark are both 0";
    model.InsertText("a");
    model.setEdited(false);
    // setEdited(false) sets the saved mark at the current position, after a.
    EXPECT_FALSE(model.Edited());
    model.InsertText("b");
    EXPECT_TRUE(model.Edited());
    model.Undo();
    // Undoing b returns to the saved mark, so the text reads as unedited again.
    EXPECT_FALSE(model.Edited());
}

// Saved, undone, then edited differently: the saved text can never come back, so the
// text must read as edited even when the undo position matches the old mark again.
TEST(Undo, RegressionEditAfterUndoPastTheSavedMarkStaysEdited)
{
    EditorModel model;
    model.InsertText("a");
    model.setEdited(false);
    model.Undo();
    model.InsertText("b");
    EXPECT_EQ(model.GetLine(0), "b");
    EXPECT_TRUE(model.Edited());
}

TEST(Undo, UndoMaxTenHoldsAtMostNineEntriesAndDropsWholeGroups)
{
    TUndoBuff buffer;
    buffer.setUndoMax(10);
    for (int group = 1; group <= 20; ++group)
        buffer.RecordEntry(group, 0, {}, {}, "n", "o", UndoKind::ReplaceLine, {});
    // With limit 10 there are 10 slots, but at most 9 entries are kept at once.
    EXPECT_EQ(buffer.slotCount(), 10);
    EXPECT_EQ(buffer.entryCount(), 9);

    // A group of three replaces whole older groups.
    for (int i = 0; i < 3; ++i)
        buffer.RecordEntry(30, 0, {}, {}, "n", "o", UndoKind::ReplaceLine, {});
    EXPECT_EQ(buffer.entryCount(), 9);
    EXPECT_EQ(buffer.undoable()->group, 30);
}

TEST(Undo, UndoMaxOneKeepsOneEntryAndClearsOnASecondOfTheSameGroup)
{
    TUndoBuff buffer;
    buffer.setUndoMax(1);
    buffer.RecordEntry(1, 0, {}, {}, "a", "", UndoKind::ReplaceLine, {});
    buffer.RecordEntry(2, 0, {}, {}, "b", "", UndoKind::ReplaceLine, {});
    EXPECT_EQ(buffer.entryCount(), 1);
    EXPECT_EQ(buffer.undoable()->newText, "b");
    // A second entry in group 2 cannot fit beside the first in one slot, so the whole history is
    // cleared.
    buffer.RecordEntry(2, 0, {}, {}, "c", "", UndoKind::ReplaceLine, {});
    EXPECT_EQ(buffer.entryCount(), 0);
    EXPECT_FALSE(buffer.canUndo());
    EXPECT_TRUE(buffer.edited()) << "the cleared history must not make an edited text look saved";
    // Group 3 is a new group and is recorded normally.
    buffer.RecordEntry(3, 0, {}, {}, "d", "", UndoKind::ReplaceLine, {});
    EXPECT_EQ(buffer.entryCount(), 1);
}

TEST(Undo, UndoMaxZeroRecordsNothingAndDoesNotFail)
{
    EditorModel model;
    // With limit 0, edits still apply and count as edited, but nothing is recorded and Undo has no
    // effect.
    model.setUndoMax(0);
    model.InsertText("abc");
    EXPECT_EQ(model.GetLine(0), "abc");
    EXPECT_FALSE(model.canUndo());
    EXPECT_TRUE(model.Edited());
    model.Undo();
    EXPECT_EQ(model.GetLine(0), "abc");
}

TEST(Undo, UnlimitedBufferGrowsPastItsFirstHundredSlots)
{
    EditorModel model;
    // 250 one-character steps, each undone, must all survive the growth.
    for (int i = 0; i < 250; ++i)
        model.InsertText("x");
    for (int i = 0; i < 250; ++i)
        model.Undo();
    EXPECT_EQ(model.GetLine(0), "");
    EXPECT_FALSE(model.Edited());
}

TEST(Undo, EventsReportTheBufferState)
{
    EditorModel model;
    RecordingObserver observer;
    model.setObserver(&observer);
    model.InsertText("a");
    model.Undo();
    model.Redo();
    model.Redo();
    // Typing into the empty last line appends a line and merges it back: four entries.
    Lines undoEvents;
    for (const auto& event : observer.events)
        if (event.rfind("undo", 0) == 0)
            undoEvents.push_back(event);
    // Typing "a" records four entries, each reported as "undo 1 0". After the undo the report is
    // "undo 0 1", and each redo reports "undo 1 0", the second too, although nothing is left to
    // redo.
    const Lines expected{"undo 1 0", "undo 1 0", "undo 1 0", "undo 1 0", "undo 0 1", "undo 1 0", "undo 1 0"};
    EXPECT_EQ(undoEvents, expected);
}

} // namespace
} // namespace zadariv
