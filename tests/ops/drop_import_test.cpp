#include "ops_fixture.h"

#include "ops/drop_import.h"
#include "store/box_files.h"

#include <regex>

namespace zadariv::testing {
namespace {

using namespace std::string_literals;

const QString notText = QStringLiteral("ドロップしたファイルはテキストではありません\r\n処理を中断します");
const QString overwriteOrAppend =
    QStringLiteral("既にファイルは存在しています 上書きしますか？\r\n上書き(Yes)/追記(No)/中止(Can)?");
const std::string nihongoSjis = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string nihongoUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
const std::string png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s;

// editorTakesEdits set to false makes the editor behave as read-only.
class FakeDropHost : public DropHost {
public:
    bool editorTakesEdits = true;
    int raised = 0;
    int editorFocused = 0;
    std::vector<BoxAddress> selected;
    std::vector<std::string> inserted;

    void raiseWindow() override { ++raised; }
    void selectBox(BoxAddress address) override { selected.push_back(address); }
    void focusEditor() override { ++editorFocused; }
    // Records the text only when it is accepted, and returns whether it was.
    bool insertAtCaret(const std::string& text) override
    {
        if (editorTakesEdits)
            inserted.push_back(text);
        return editorTakesEdits;
    }
};

class DropImportTest : public OpsTest {
protected:
    std::filesystem::path dropped(const std::string& name, const std::string& bytes)
    {
        writeBytes(dir / name, bytes);
        return dir / name;
    }
    // The box's bytes with the stamp line's time written as "<stamp>".
    std::string boxWithStamp(const std::string& box) const
    {
        // Matches the "# dd/dd dd:dd #" stamp so expectations do not depend on the clock.
        static const std::regex stamp("# \\d\\d/\\d\\d \\d\\d:\\d\\d #");
        return std::regex_replace(readBytes(file(box)), stamp, "<stamp>");
    }

    FakeDropHost host;
    DateTimeFormats formats;
    DropImport drops{context, host, formats};
};

TEST_F(DropImportTest, OnTheGridATextFileBecomesTheCurrentBoxOrIsAddedToItAsTheUserChooses)
{
    struct Case {
        const char* what;
        std::optional<std::string> box; // the current box B2 before the drop
        bool guarded;
        std::optional<std::string> pendingEdit; // typed into B2, not yet saved
        std::string dropped;
        std::optional<Answer> answer; // the answer to the question, when it is asked
        std::optional<std::string> after;
        QStringList messages;
    };
    // Appending writes the converted text, then CR LF, then the stamp line and CR LF: "new\n"
    // gives "new\r\n\r\n", and "new" gives "new\r\n". Yes replaces the box with the converted
    // bytes, with no line end added. For a protected box or non-text data no question is asked and
    // the box keeps its bytes.
    const Case cases[] = {
        {"UTF-8 onto an empty cell", {}, false, {}, nihongoUtf8 + "\nline two\n", {}, nihongoSjis + "\r\nline two\r\n", {}},
        {"not text", "old\r\n", false, {}, png, {}, "old\r\n", {notText}},
        {"onto a box, answering No", "old\r\n", false, {}, "new\n", Answer::No, "old\r\nnew\r\n\r\n<stamp>\r\n", {}},
        {"onto a box, answering Yes", "old\r\n", false, {}, "new", Answer::Yes, "new", {}},
        {"onto a box, answering Cancel", "old\r\n", false, {}, "new", Answer::Cancel, "old\r\n", {}},
        // Typing not yet saved makes the box, which is then asked about, not replaced.
        {"onto typing not yet saved", {}, false, "typed\r\n", "new", Answer::No, "typed\r\nnew\r\n<stamp>\r\n", {}},
        {"onto a protected box", "kept\r\n", true, {}, "new", {}, "kept\r\n",
         {QStringLiteral("B002.txt は保護されているので、取り込めません")}},
        {"with characters code page 932 cannot hold", {}, false, {}, "a\xED\x95\x9C\n", {}, "a?\r\n",
         {QStringLiteral("取り込んだテキストの 1 文字はシフトJISで表せないため「?」に置き換えました：한")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        desktop.calls.clear();
        if (c.box)
            writeBytes(file("B2"), *c.box);
        if (c.guarded)
            protectFile(file("B2"));
        fillGrid();
        select("B2");
        selection.pendingEdit = c.pendingEdit;
        if (c.answer)
            desktop.yesNoCancelAnswers = {*c.answer};

        drops.drop(dropped("dropped.txt", c.dropped), DropPlace::Grid);

        // The question is expected only in the cases that give an answer.
        EXPECT_EQ(desktop.texts("yesNoCancel"), c.answer ? QStringList{overwriteOrAppend} : QStringList{});
        EXPECT_EQ(c.after.has_value(), fileExists(file("B2")));
        if (c.after) {
            EXPECT_EQ(boxWithStamp("B2"), *c.after);
        }
        EXPECT_EQ(desktop.messages(), c.messages);
    }
    // After the last case, B2's cell shows the converted text without its line end.
    EXPECT_EQ(grid.text(2, 2), "a?");
}

TEST_F(DropImportTest, ABoxOfTheOpenDocumentBoxIsSelectedNotImported)
{
    put("C7", "seven");
    put("A1", "current");
    writeBytes(folder() / "notes.txt", "a note\n");
    writeBytes(folder() / "control.ini", "[FILE]\r\ncurrent=A001.txt\r\n");
    fillGrid();
    select("A1");

    // The drop names c007.txt in lower case and still selects box (3, 7), that is C7. Dropping
    // control.ini selects nothing, imports nothing and does not raise the window.
    drops.drop(folder() / "c007.txt", DropPlace::Grid);
    drops.drop(folder() / "control.ini", DropPlace::Grid);
    EXPECT_EQ(host.selected, (std::vector<BoxAddress>{{3, 7}}));
    EXPECT_EQ(host.raised, 0);
    EXPECT_EQ(readBytes(file("A1")), "current\r\n");

    // A text file there that is no box comes in like any other.
    desktop.yesNoCancelAnswers = {Answer::Yes};
    // notes.txt lies in the box folder but is not a box name, so it is imported into the current
    // box A1, and only this import raises the window.
    drops.drop(folder() / "notes.txt", DropPlace::Grid);
    EXPECT_EQ(readBytes(file("A1")), "a note\r\n");
    EXPECT_EQ(host.raised, 1);
}

TEST_F(DropImportTest, OnTheEditorTextGoesInAtTheCaretAndAnyOtherFileAsItsAddress)
{
    put("A1", "box");
    fillGrid();
    desktop.clipboard = QStringLiteral("before");

    drops.drop(dropped("utf8.txt", nihongoUtf8 + "\nline two\n"), DropPlace::Editor);
    // Text dropped on the editor is converted and inserted, and the clipboard is left alone.
    EXPECT_EQ(host.inserted, (std::vector<std::string>{nihongoSjis + "\r\nline two\r\n"}));
    EXPECT_EQ(desktop.clipboard, QStringLiteral("before"));

    const std::filesystem::path image = dropped("写真.png", png);
    drops.drop(image, DropPlace::Editor);
    EXPECT_EQ(host.inserted.back(), "file://" + dir.path().string() + "/\x8E\xCA\x90\x5E.png");
    EXPECT_EQ(desktop.clipboard, QString::fromStdString(image.string()));
    EXPECT_EQ(host.editorFocused, 2);

    // A read-only editor takes nothing; the box file is never touched by these drops.
    host.editorTakesEdits = false;
    drops.drop(dropped("more.txt", "more"), DropPlace::Editor);
    EXPECT_EQ(host.inserted.size(), 2u);
    EXPECT_EQ(readBytes(file("A1")), "box\r\n");
    EXPECT_TRUE(desktop.messages().isEmpty());
}

} // namespace
} // namespace zadariv::testing
