// Faults found by trying the editor: each test is named after the fault it pins down.
#include "editor_test_support.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::configureLikeMainWindow;
using testing::linesOf;
using testing::loadBytes;
using testing::RecordingObserver;
using Lines = std::vector<std::string>;

struct MemoryClipboard : TextClipboard {
    std::string content;
    std::string text() override { return content; }
    void setText(const std::string& text) override { content = text; }
};

TEST(EditFaults, BackspaceAtTheStartOfAnIndentedTextDeletesNothing)
{
    struct Case {
        const char* name;
        int caretColumn;
    };
    // On the indent's first text cell, and inside the indent, which a click can reach.
    for (const Case c : {Case{"at the text", -1}, Case{"inside the indent", 1}}) {
        EditorModel model;
        configureLikeMainWindow(model);
        loadBytes(model, "abc\r\nnext\r\n", 0);
        model.Tab(); // the indent step: the text itself does not change
        ASSERT_EQ(model.indent(0), 4);
        ASSERT_EQ(model.caret(), (Position{4, 0}));
        if (c.caretColumn >= 0)
            model.setCaret({c.caretColumn, 0});
        const int group = model.undoGroup();
        const bool couldUndo = model.canUndo();
        model.backspaceKey(false);
        EXPECT_EQ(model.GetLine(0), "abc\r") << c.name;
        EXPECT_EQ(model.undoGroup(), group) << c.name << ": no empty undo step";
        EXPECT_EQ(model.canUndo(), couldUndo) << c.name;
    }

    // Further on, Backspace still deletes the character before the caret, also across lines.
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, "abc\r\nnext\r\n", 0);
    model.Tab();
    model.caretRight();
    model.backspaceKey(false);
    EXPECT_EQ(model.GetLine(0), "bc\r");
    model.setCaret({0, 1});
    model.backspaceKey(false);
    EXPECT_EQ(linesOf(model), (Lines{"bcnext\r", ""}));
}

TEST(EditFaults, CutOrDeleteWithNothingSelectedChangesNothing)
{
    for (const bool cut : {true, false}) {
        EditorModel model;
        MemoryClipboard clipboard;
        clipboard.content = "kept";
        model.setClipboard(&clipboard);
        RecordingObserver observer;
        loadBytes(model, "first\r\nsecond\r\n", 0);
        model.setObserver(&observer);
        // A click left anchor A behind; the caret moved on by keys without selecting.
        model.selection().SetAnchorA({2, 0});
        model.selection().Collapse();
        model.setCaret({3, 1});
        const int group = model.undoGroup();

        if (cut)
            model.CutToClipboard();
        else
            model.DeleteSelection();

        const char* name = cut ? "cut" : "delete";
        EXPECT_EQ(model.caret(), (Position{3, 1})) << name << ": the caret stays";
        EXPECT_FALSE(model.Edited()) << name;
        EXPECT_FALSE(model.canUndo()) << name;
        EXPECT_EQ(model.undoGroup(), group) << name;
        EXPECT_EQ(linesOf(model), (Lines{"first\r", "second\r", ""})) << name;
        EXPECT_EQ(clipboard.content, "kept") << name;
        EXPECT_TRUE(observer.events.empty()) << name << ": " << observer.events.front();
    }
}

TEST(EditFaults, ChangeHandlerRewriteThroughReplaceLineUndoesWithTheEdit)
{
    // The handler rewrites the line the way a program using the editor would: through
    // the public ReplaceLine, which on its own opens an undo step.
    struct Upcase : EditorObserver {
        EditorModel* model = nullptr;
        int row = 0;
        void change() override
        {
            std::string line(model->GetLine(row));
            std::string upper = line;
            for (char& byte : upper)
                byte = (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 'a' + 'A') : byte;
            if (upper != line)
                model->ReplaceLine(row, upper);
        }
    } upcase;
    EditorModel model;
    loadBytes(model, "KEEP\r\n", 0);
    upcase.model = &model;
    model.setObserver(&upcase);

    model.setCaret({4, 0});
    model.InsertText("ab");
    EXPECT_EQ(model.GetLine(0), "KEEPAB\r");
    model.Undo();
    EXPECT_EQ(model.GetLine(0), "KEEP\r") << "one undo restores the line";
    EXPECT_FALSE(model.canUndo());
    EXPECT_FALSE(model.Edited());
    model.Redo();
    EXPECT_EQ(model.GetLine(0), "KEEPAB\r") << "one redo brings back the edit with the rewrite";
    EXPECT_FALSE(model.canRedo());

    // The public ReplaceLine called outside a handler is still a step of its own.
    model.setObserver(nullptr);
    model.ReplaceLine(0, "X\r");
    model.Undo();
    EXPECT_EQ(model.GetLine(0), "KEEPAB\r");
}

TEST(EditFaults, CancelledReplacementDuringReLayoutLosesNoText)
{
    // The line that holds a given text refuses every change; the re-layout around it may
    // not drop any byte.
    struct Refuse : EditorObserver {
        const EditorModel* model = nullptr;
        std::string refused;
        void beforeChange(int index, std::string&, bool& canModify) override
        {
            canModify = model->GetLine(index) != refused;
        }
    };
    auto textOf = [](const EditorModel& model) {
        std::string all;
        for (const auto& line : linesOf(model))
            all += line;
        return all;
    };
    struct Case {
        const char* name;
        Lines lines;         // the display lines before the edit
        std::string refused; // the line that refuses
        const char* typed;   // typed at the start of line 0, or re-laid out when null
    };
    const std::string x70(70, 'x');
    const std::string y20(20, 'y');
    const std::vector<Case> cases = {
        // Row 0 pulls six "y" from row 1.
        {"pull, the taker refuses", {x70, y20, "z\r", ""}, x70, nullptr},
        {"pull, the giver refuses", {x70, y20, "z\r", ""}, y20, nullptr},
        // Row 0 pushes its excess on to row 1.
        {"push, the giver refuses", {x70 + y20, "z\r", ""}, x70 + y20, nullptr},
        {"push, the taker refuses", {x70 + y20, "z\r", ""}, "z\r", nullptr},
        // A CR typed into a soft line passes the text after it on to the next line.
        {"CR in a soft line, the taker refuses", {x70, "z\r", ""}, "z\r", "ab\rcd"},
        // A paragraph many times the width hands its last piece to the next line.
        {"long paragraph, the taker refuses", {std::string(400, 'w'), "z\r", ""}, "z\r", nullptr},
        {"long paragraph, the giver refuses", {std::string(400, 'w'), "z\r", ""}, std::string(400, 'w'), nullptr},
    };
    for (const auto& c : cases) {
        EditorModel model;
        configureLikeMainWindow(model);
        model.setOptions(aoAutoFormat); // no word rule: Latin letters break anywhere
        const std::string native = testing::nativeFile(
            c.lines, std::vector<LineAttrRecord>(c.lines.size(), model.InitLineAttr(true, 0, 76)));
        loadBytes(model, native, lmNative);
        ASSERT_EQ(linesOf(model), c.lines) << c.name;

        Refuse refuse;
        refuse.model = &model;
        refuse.refused = c.refused;
        model.setObserver(&refuse);
        std::string expected = textOf(model);
        if (c.typed) {
            expected.insert(0, c.typed);
            model.InsertText(c.typed);
        } else {
            model.ReflowLine(0);
        }
        EXPECT_EQ(textOf(model), expected) << c.name;
        model.setObserver(nullptr);
        model.Undo();
        EXPECT_EQ(linesOf(model), c.lines) << c.name << ": undo restores the lines";
    }
}

} // namespace
} // namespace zadariv
