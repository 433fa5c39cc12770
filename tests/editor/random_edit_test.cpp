/*
 * Drives EditorModel through thousands of random edits made by RandomEditor and checks
 * brokenInvariant after each one. Each step that changes the text must undo back to the snapshot
 * taken before it and redo to the one taken after it. Snapshots compare lines and raw attribute
 * records, with the repaint byte cleared through comparable. At the end every undo step is undone
 * back to the loaded state, and then redone to the final edited state. A fixed seed makes each run
 * repeat exactly.
 */
#include "editor_test_support.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace zadariv {
namespace {

using testing::configureLikeMainWindow;
using testing::linesOf;
using testing::loadBytes;
using testing::sjis;

// Keeps the clipboard in memory, so kind 11 can set its content directly and PasteFromClipboard
// reads that content back.
struct MemoryClipboard : TextClipboard {
    std::string content;
    std::string text() override { return content; }
    void setText(const std::string& text) override { content = text; }
};

// Lines with their records, as bytes, for exact comparison.
struct Snapshot {
    std::vector<std::string> lines;
    std::vector<std::string> records;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const EditorModel& model)
{
    Snapshot shot;
    for (int row = 0; row < model.LineCount(); ++row) {
        shot.lines.emplace_back(model.GetLine(row));
        const LineAttrBytes bytes = toBytes(model.LineAttr(row));
        shot.records.emplace_back(bytes.data(), bytes.size());
    }
    return shot;
}

// Repaint flags only say what to draw next; undo need not bring them back.
Snapshot comparable(Snapshot shot)
{
    // Byte 15 is cleared in each record, so two snapshots compare on everything else.
    for (auto& record : shot.records)
        record[15] = 0;
    return shot;
}

// The invariants every operation keeps; returns the first one broken, or empty.
std::string brokenInvariant(const EditorModel& model)
{
    if (model.LineCount() < 1)
        return "no line";
    // The last line must be soft, that is, have no CR. Every other line may have one.
    if (model.isHardLine(model.LineCount() - 1))
        return "the last line is hard";
    for (int row = 0; row < model.LineCount(); ++row) {
        const std::string_view line = model.GetLine(row);
        // A CR may only be the final byte of a line. One further in means the line was not split
        // where it should have been.
        const auto cr = line.find('\r');
        if (cr != std::string::npos && cr + 1 != line.size())
            return "a CR inside line " + std::to_string(row);
        if (line.find('\n') != std::string::npos)
            return "a line feed in line " + std::to_string(row);
        // Lines without a colour list are skipped. A list that exists must have one entry per
        // byte.
        if (const TColAttrList* colours = model.existingColAttrs(row)) {
            if (colours->size() != line.size())
                return "colour list of line " + std::to_string(row) + " out of step";
            // Entries were coloured with their own byte: they must still sit on it.
            for (std::size_t i = 0; i < line.size(); ++i) {
                const ColAttr& entry = (*colours)[i];
                // Entries set in kind 17 carry their own byte as the colour, so an entry that
                // moved off its byte shows that the list was shifted out of step with the text.
                if (entry.active && entry.color != static_cast<unsigned char>(line[i]))
                    return "colour entry " + std::to_string(i) + " of line " + std::to_string(row) + " left its byte";
            }
        }
    }
    // The caret row may lie past the last line only when aoFreeCaret is set.
    if (model.caret().row < 0 || (model.caret().row >= model.LineCount() && !model.hasOption(aoFreeCaret)))
        return "caret row outside the text";
    return {};
}

class RandomEditor {
public:
    explicit RandomEditor(unsigned seed) : random_(seed)
    {
        // Shift-JIS double-byte pieces, tabs, spaces and a bare CR, so inserted text can also
        // split lines.
        pieces_ = {sjis("日本語"), sjis("、"), sjis("。"), sjis("「"), sjis("」"), sjis("　"), sjis("ぁ"), "word", "Latin",
                   " ", "  ", "\t", "12345", ".", "(", ")", "a", sjis("ー"), sjis("漢字かな"), "\r"};
    }

    // Returns a value from 0 to bound minus 1. The bound must be at least 1, and LineCount meets
    // that because the invariant keeps one line.
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

    std::string randomText()
    {
        std::string text;
        // One time in eight the text is 1 to 60 pieces long, otherwise 1 to 6.
        for (int n = 1 + pick(pick(8) == 0 ? 60 : 6); n > 0; --n)
            text += pieces_[static_cast<std::size_t>(pick(static_cast<int>(pieces_.size())))];
        return text;
    }

    Position randomPosition(EditorModel& model)
    {
        const int row = pick(model.LineCount());
        const int length = static_cast<int>(model.displayFormOf(row).size());
        // The column may be the line's length, that is, its end. Snapping keeps it from landing
        // inside a double-byte character.
        return model.SnapToCharacter({pick(length + 1), row}, true);
    }

    // Returns which kind of step it took, for the failure message.
    int step(EditorModel& model, MemoryClipboard& clipboard)
    {
        // Twenty kinds: moving the caret and inserting take three each, undo two, and the default
        // branch takes only kind 19.
        const int kind = pick(20);
        switch (kind) {
        case 0:
        case 1:
        case 2:
            model.setCaret(randomPosition(model));
            // The selection collapses onto the new caret, so the next insert adds text instead of
            // replacing a stale selection.
            model.selection().SetAnchorA(model.caret());
            model.selection().Collapse();
            model.selection().ClearLines();
            break;
        case 3:
        case 4:
        case 5:
            model.InsertText(randomText());
            break;
        case 6:
            model.Enter();
            break;
        case 7:
            model.Tab();
            break;
        case 8:
            model.selection().SetAnchorA(randomPosition(model));
            model.selection().SetAnchorB(randomPosition(model));
            // Half the time the range is deleted, otherwise it is replaced by typed text.
            if (pick(2) == 0)
                model.DeleteSelection();
            else
                model.InsertText(randomText());
            break;
        case 9: {
            const int first = pick(model.LineCount());
            model.selection().SetLineA(first);
            // A line selection of one to four lines, clamped to the last line.
            model.selection().SetLineB(std::min(model.LineCount() - 1, first + pick(4)));
            if (pick(2) == 0) {
                model.CopyToClipboard(false);
                model.selection().ClearLines();
                model.setCaret(randomPosition(model));
                model.PasteFromClipboard();
            } else {
                model.DeleteSelection();
            }
            break;
        }
        case 10:
            // Cut alone: pasting is a step of its own (kind 11 and the line clip of kind 9).
            model.selection().SetAnchorA(randomPosition(model));
            model.selection().SetAnchorB(randomPosition(model));
            model.CutToClipboard();
            break;
        case 11:
            // Mixes CR LF with an optional bare LF, so a paste must turn both into line splits.
            clipboard.content = randomText() + "\r\n" + randomText() + (pick(2) ? "\n" : "") + randomText();
            model.PasteFromClipboard();
            break;
        case 12:
            model.deleteKey(false);
            break;
        case 13:
            model.backspaceKey(pick(4) == 0);
            break;
        case 14:
        case 15:
            for (int n = 1 + pick(3); n > 0; --n)
                model.Undo();
            break;
        case 16:
            for (int n = 1 + pick(3); n > 0; --n)
                model.Redo();
            break;
        case 17:
            if (pick(3) == 0) {
                model.toggleInsertMode();
            } else {
                const int row = pick(model.LineCount());
                // Colours some entries of one line with their own byte, for brokenInvariant to
                // follow through later edits.
                TColAttrList& colours = model.LineColAttrs(row);
                for (std::size_t i = 0; i < colours.size(); ++i)
                    if (pick(2) == 0)
                        colours[i] = ColAttr{static_cast<unsigned char>(model.GetLine(row)[i]), 0, 1};
            }
            break;
        case 18:
            if (pick(2))
                model.wordLeft();
            else
                model.wordRight();
            break;
        default:
            // Moves the caret only: the step changes no text.
            model.caretDown();
            model.end(false);
            break;
        }
        return kind;
    }

private:
    std::mt19937 random_;
    std::vector<std::string> pieces_;
};

void runRandomEdits(EditorModel& model, unsigned seed, int steps)
{
    MemoryClipboard clipboard;
    // The clipboard is set before loading, so the loaded text does not depend on it.
    model.setClipboard(&clipboard);
    const std::string sample = zadariv::testing::readBytes(zadariv::testing::testDataFile("aozora-notation-sample.sjis.txt"));
    ASSERT_GT(sample.size(), 6000u);
    // Leading tabs and re-cutting on load give indented, wrapped lines, and the 150 'x' make a
    // soft last line longer than the wrap position.
    loadBytes(model, "\t\t" + sample.substr(0, 6000) + "\r\n\t" + std::string(150, 'x'), lmTabsToIndent | lmReflow);
    // The loaded state, which undoing every step must restore at the end.
    const Snapshot loaded = snapshot(model);

    RandomEditor editor(seed);
    for (int i = 0; i < steps; ++i) {
        const Snapshot before = comparable(snapshot(model));
        // Recorded before the step, to tell whether it ended a redo history it had no undo step to
        // replace.
        const bool couldRedo = model.canRedo();
        const int kind = editor.step(model, clipboard);
        const std::string broken = brokenInvariant(model);
        ASSERT_TRUE(broken.empty()) << broken << " after step " << i << " of kind " << kind;
        // An edit is one undo step of its own: undone, the text is as before it; redone,
        // as after it. An edit split into two steps, or one that recorded nothing, fails here.
        const Snapshot after = comparable(snapshot(model));
        // Undo and redo steps, steps that changed nothing, and steps that left nothing to undo
        // while redo was possible are not checked here.
        if (kind == 14 || kind == 15 || kind == 16 || after == before || (couldRedo && !model.canUndo()))
            continue;
        // Undo and redo may move the caret, so it is saved and put back for the next step.
        const Position caret = model.caret();
        ASSERT_TRUE(model.canUndo()) << "step " << i << " of kind " << kind << " changed the text but recorded nothing";
        model.Undo();
        ASSERT_EQ(comparable(snapshot(model)), before) << "undo of step " << i << " of kind " << kind;
        model.Redo();
        ASSERT_EQ(comparable(snapshot(model)), after) << "redo of step " << i << " of kind " << kind;
        model.setCaret(caret);
    }

    // One last edit, so that the edited state is also the end of the redo history.
    model.InsertText("end");
    ASSERT_TRUE(brokenInvariant(model).empty());
    const Snapshot edited = snapshot(model);
    int undone = 0;
    // Undoes every recorded step. The invariants must hold in each state passed through.
    while (model.canUndo()) {
        model.Undo();
        ++undone;
        ASSERT_TRUE(brokenInvariant(model).empty()) << "after undo " << undone;
    }
    EXPECT_EQ(snapshot(model), loaded);
    // Once fully undone, the text counts as unedited.
    EXPECT_FALSE(model.Edited());
    while (model.canRedo()) {
        model.Redo();
        ASSERT_TRUE(brokenInvariant(model).empty());
    }
    // Redoing everything must give back the exact state, records included, that the final edit
    // left.
    EXPECT_EQ(snapshot(model), edited);
}

TEST(RandomEdits, MainWindowOptionsKeepInvariantsAndUndoRestoresEverything)
{
    EditorModel model;
    configureLikeMainWindow(model);
    // With the seed fixed, a failing step number repeats on every run.
    runRandomEdits(model, 20261212u, 4000);
}

TEST(RandomEdits, FreeCaretWithoutWordRulesKeepInvariantsAndUndoRestoresEverything)
{
    EditorModel model;
    configureLikeMainWindow(model);
    // Free caret without word rules and a narrow wrap position of 30, so lines wrap and rows past
    // the end are reached far more often.
    model.setOptions(aoFreeCaret | aoAutoFormat | aoJpnBanBreak);
    model.setDefWrapPos(30);
    runRandomEdits(model, 7u, 3000);
}

} // namespace
} // namespace zadariv
