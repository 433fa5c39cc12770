/*
 * Tests how EditorModel turns file bytes into lines and back. loadBytes feeds a byte string
 * through a load mode, and linesOf, GetLine, LineAttr and Text read the result. Every line but the
 * last keeps a single CR as its line end, and the last line has none. saveToString writes the
 * lines out again under a save mode. The native-format cases write header fields into a saved file
 * with withHeader, then load it to check that the loader keeps to the file's bounds.
 */
#include "editor_test_support.h"

#include "temp_dir.h"
#include "store/file_error.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zadariv {
namespace {

using testing::configureLikeMainWindow;
using testing::linesOf;
using testing::loadBytes;
using testing::sjis;
using Lines = std::vector<std::string>;

struct LoadCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

TEST(LoadSave, LineEndsOfEveryKindBecomeOneCr)
{
    // Each line end becomes one CR, whether it was CR LF, LF, CR or LF CR. A NUL stops the text.
    // The last line has no CR, so text that ends in a line end still gets an empty final line.
    const std::vector<LoadCase> cases = {
        {"mixed ends", "a\r\nb\nc\rd\n\re", {"a\r", "b\r", "c\r", "d\r", "e"}},
        {"final CR LF", "x\r\n", {"x\r", ""}},
        {"no final end", "x\r\ny", {"x\r", "y"}},
        {"empty file", "", {""}},
        {"NUL ends the text", std::string("ab\r\ncd\0ef\r\n", 11), {"ab\r", "cd"}},
        {"NUL after a line end", std::string("ab\r\n\0ef", 7), {"ab\r", ""}},
        {"LF CR", "a\n\rb", {"a\r", "b"}},
        {"blank lines", "\r\n\r\n", {"\r", "\r", ""}},
    };
    for (const auto& c : cases) {
        EditorModel model;
        loadBytes(model, c.bytes, 0);
        EXPECT_EQ(linesOf(model), c.lines) << c.name;
    }
}

TEST(LoadSave, LinesLongerThanTheWindowComeInWindowPieces)
{
    EditorModel model;
    loadBytes(model, std::string(100000, 'x'), lmTabsToIndent);
    ASSERT_EQ(model.LineCount(), 2);
    // No line end within the 65536-byte window cuts the line there: 100000 bytes become 65536 plus
    // 34464.
    EXPECT_EQ(model.GetLine(0).size(), 65536u);
    EXPECT_EQ(model.GetLine(1).size(), 34464u);

    // A CR LF pair on the window boundary stays one line end.
    loadBytes(model, std::string(65535, 'y') + "\r\nz", 0);
    EXPECT_EQ(linesOf(model), (Lines{std::string(65535, 'y') + "\r", "z"}));
    loadBytes(model, std::string(70000, 'y') + "\r\n" + std::string(70000, 'w') + "\r\n", 0);
    // Each 70000-byte run becomes a 65536-byte piece and a 4464-byte piece ending in CR, and the
    // empty last line follows, which makes 5 lines.
    EXPECT_EQ(model.LineCount(), 5);
    // Text writes the window pieces with nothing between them, so the original bytes come back.
    EXPECT_EQ(model.Text(), std::string(70000, 'y') + "\r\n" + std::string(70000, 'w') + "\r\n");
}

TEST(LoadSave, TenMegabytesWithoutALineEndLoadWholeAndStayEditable)
{
    std::string text;
    while (text.size() < 10 * 1024 * 1024)
        text += sjis("改行のない長い文章、") + "and Latin ";
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, text, lmTabsToIndent);
    // The line count is the byte count divided by 65536, rounded up, since nothing but the window
    // cuts a line here.
    EXPECT_EQ(model.LineCount(), static_cast<int>((text.size() + 65535) / 65536));
    EXPECT_EQ(model.Text(), text);

    // The caret goes to the last window piece, so the insertion and its undo run on a full-size
    // text.
    model.setCaret({0, model.LineCount() - 1});
    model.InsertText("X");
    EXPECT_EQ(model.Text().size(), text.size() + 1);
    model.Undo();
    EXPECT_EQ(model.Text(), text);
}

TEST(LoadSave, LeadingTabsBecomeTheIndent)
{
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, "\t\txy\r\n\t\r\n\t", lmTabsToIndent);
    // The last line has no line end and keeps its tab as text, with indent 0.
    EXPECT_EQ(linesOf(model), (Lines{"xy\r", "\r", "\t"}));
    // Each leading tab counts as 4 columns of indent: two tabs give 8, and one gives 4.
    EXPECT_EQ(model.LineAttr(0).indent, 8);
    EXPECT_EQ(model.LineAttr(1).indent, 4);
    EXPECT_EQ(model.LineAttr(2).indent, 0);
    EXPECT_EQ(model.LineAttr(0).wrapPos, 76);
    EXPECT_FALSE(model.Edited());
    EXPECT_FALSE(model.canUndo());

    // Bounded by the wrap position minus 8.
    loadBytes(model, std::string(30, '\t') + "x", lmTabsToIndent);
    // Thirty tabs would make 120 columns, but the cap is wrap position 76 minus 8, which is 68.
    EXPECT_EQ(model.LineAttr(0).indent, 68);
}

TEST(LoadSave, ExpandTabsWhileReading)
{
    EditorModel model;
    loadBytes(model, "a\tb\r\n", lmExpandTabs);
    // The tab after "a" fills with spaces to the next 4-column stop, so three spaces follow.
    EXPECT_EQ(model.GetLine(0), "a   b\r");
}

// Lines "ab CR", "cd" (soft), "ef CR" with indent 4, then the empty last line.
EditorModel& indentedParagraphs(EditorModel& model)
{
    model.setOptions(0);
    model.Clear();
    // After Clear the model holds one line, so "cd" becomes row 1 and row 0 is then replaced with
    // "ab\r".
    model.AppendEndLine("cd");
    model.ReplaceLine(0, "ab\r");
    model.AppendEndLine("ef\r");
    model.AppendEndLine("");
    for (int row = 0; row < 3; ++row)
        model.LineAttr(row).indent = 4;
    model.LineAttr(3).indent = 0;
    return model;
}

TEST(LoadSave, SaveModesWriteIndentAndLineEnds)
{
    EditorModel model;
    indentedParagraphs(model);
    ASSERT_EQ(linesOf(model), (Lines{"ab\r", "cd", "ef\r", ""}));
    // Only the first two modes keep the soft break after cd. The others join cd and ef into one
    // line.
    EXPECT_EQ(model.saveToString(0x30), "    ab\r\n    cd\r\n    ef\r\n\r\n");
    EXPECT_EQ(model.saveToString(0x30 | smNoEmptyEndLine), "    ab\r\n    cd\r\n    ef\r\n");
    EXPECT_EQ(model.saveToString(0x10), "    ab\r\n    cdef\r\n");
    EXPECT_EQ(model.saveToString(0x08), "\tab\r\n\tcdef\r\n");
    EXPECT_EQ(model.saveToString(0), "ab\r\ncdef\r\n");
    model.ReplaceLine(1, "c\td");
    // The tab in "c\td" is written as spaces up to column 4, counted after the 4-space indent.
    EXPECT_EQ(model.saveToString(0x10 | 0x02), "    ab\r\n    c   def\r\n");
}

TEST(LoadSave, TextPropertyJoinsParagraphs)
{
    EditorModel model;
    model.Clear();
    model.ReplaceLine(0, "one\r");
    model.AppendEndLine("wrapped");
    model.AppendEndLine("three\r");
    model.AppendEndLine("");
    // "wrapped" has no CR, so Text runs it straight into "three".
    EXPECT_EQ(model.Text(), "one\r\nwrappedthree\r\n");
    model.LineAttr(1).indent = 4;
    model.setText(model.Text());
    EXPECT_EQ(linesOf(model), (Lines{"one\r", "wrappedthree\r", ""}));
    // setText rebuilds the lines, so the indent that was set on row 1 does not carry over.
    EXPECT_EQ(model.LineAttr(1).indent, 0);
}

TEST(LoadSave, NativeFormatRoundTrip)
{
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, std::string(200, '=') + "\r\n\tindented\r\n", lmTabsToIndent | lmReflow);
    model.LineAttr(1).fontColor = 0x0000FF;
    model.LineAttr(1).style = fsItalic;
    const std::string native = model.saveToString(smNative);

    EditorModel copy;
    loadBytes(copy, native, lmNative);
    EXPECT_EQ(linesOf(copy), linesOf(model));
    ASSERT_EQ(copy.LineCount(), model.LineCount());
    for (int row = 0; row < model.LineCount(); ++row)
        EXPECT_EQ(toBytes(copy.LineAttr(row)), toBytes(model.LineAttr(row))) << row;
    EXPECT_EQ(copy.saveToString(smNative), native);
}

// Writes three 32-bit values little-endian into bytes 0 to 11 of the file, which must therefore be
// at least 12 bytes long.
std::string withHeader(std::string file, std::uint32_t size, std::uint32_t attrOffset, std::uint32_t count)
{
    for (int i = 0; i < 4; ++i) {
        file[static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i));
        file[static_cast<std::size_t>(4 + i)] = static_cast<char>(attrOffset >> (8 * i));
        file[static_cast<std::size_t>(8 + i)] = static_cast<char>(count >> (8 * i));
    }
    return file;
}

TEST(LoadSave, HostileNativeHeadersNeverReadOutOfBounds)
{
    EditorModel source;
    loadBytes(source, "alpha\r\nbeta\r\n", 0);
    const std::string good = source.saveToString(smNative);
    const auto size = static_cast<std::uint32_t>(good.size());
    const std::uint32_t attrs = 268 + 6 + 5 + 1;

    struct Case {
        const char* name;
        std::string file;
        Lines lines;
    };
    // A size that does not match the file, or a file too short for a header, loads as empty text.
    // A bad line count or attribute offset still loads the text lines.
    const std::vector<Case> cases = {
        {"size too large", withHeader(good, size + 1, attrs, 3), {""}},
        {"size too small", withHeader(good, 100, attrs, 3), {""}},
        {"shorter than a header", good.substr(0, 100), {""}},
        {"line count too large", withHeader(good, size, attrs, 0xFFFFFFFF), {"alpha\r", "beta\r", ""}},
        {"attribute offset past the end", withHeader(good, size, 0xFFFFFFF0, 3), {"alpha\r", "beta\r", ""}},
        {"attribute offset inside the header", withHeader(good, size, 4, 3), {"alpha\r", "beta\r", ""}},
    };
    for (const auto& c : cases) {
        EditorModel model;
        loadBytes(model, c.file, lmNative);
        EXPECT_EQ(linesOf(model), c.lines) << c.name;
        // Every row must end up with a usable record, shown by a positive wrap position, even when
        // the file's records are rejected.
        for (int row = 0; row < model.LineCount(); ++row)
            EXPECT_GT(model.LineAttr(row).wrapPos, 0) << c.name << " row " << row;
    }

    // A line with a CR inside is split, as an edit would split it.
    EditorModel split;
    std::string inner = std::string(268, '\0') + "a\rb\n";
    inner += std::string(20, '\0');
    // The loader splits the stored text at its CR. The expected lines keep no LF.
    loadBytes(split, withHeader(inner, static_cast<std::uint32_t>(inner.size()), 272, 1), lmNative);
    EXPECT_EQ(linesOf(split), (Lines{"a\r", "b"}));
}

TEST(LoadSave, ReflowOnLoadCutsEveryParagraph)
{
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, std::string(100, '=') + "\r\n" + std::string(90, '-') + "\r\n", lmReflow);
    // At wrap position 76, 100 '=' become 76 plus 24, and 90 '-' become 76 plus 14, each paragraph
    // keeping its CR on its last piece.
    EXPECT_EQ(linesOf(model),
              (Lines{std::string(76, '='), std::string(24, '=') + "\r", std::string(76, '-'), std::string(14, '-') + "\r", ""}));
    // The re-cut on load leaves no undo step and no open undo group.
    EXPECT_FALSE(model.canUndo());
    EXPECT_EQ(model.undoGroup(), 0);
    EXPECT_EQ(model.widestLineWidth(), 78);

    // Without a final line end the paragraph is the soft last line, and is cut all the same.
    loadBytes(model, std::string(100, '='), lmReflow);
    EXPECT_EQ(linesOf(model), (Lines{std::string(76, '='), std::string(24, '=')}));
    // Saved with smNoEmptyEndLine, the two pieces are written as two CR LF lines.
    EXPECT_EQ(model.saveToString(0x30 | smNoEmptyEndLine), std::string(76, '=') + "\r\n" + std::string(24, '=') + "\r\n");
}

TEST(LoadSave, RealSampleTextLoadsAndSavesUnchanged)
{
    const std::string bytes = zadariv::testing::readBytes(zadariv::testing::testDataFile("aozora-notation-sample.sjis.txt"));
    ASSERT_GT(bytes.size(), 30000u);
    EditorModel model;
    configureLikeMainWindow(model);
    loadBytes(model, bytes, lmTabsToIndent);
    // Only the prefix is compared, because this mode may append a final line end.
    EXPECT_EQ(model.saveToString(0x30).substr(0, bytes.size()), bytes);
    loadBytes(model, bytes, lmTabsToIndent | lmReflow);
    // After re-cutting, this mode joins the soft pieces back so that the saved bytes equal the
    // file.
    EXPECT_EQ(model.saveToString(0x10), bytes);
}

TEST(LoadSave, MissingFileFailsBeforeTheTextChanges)
{
    zadariv::testing::TempDir dir;
    EditorModel model;
    loadBytes(model, "keep\r\n", 0);
    // A missing file and a directory both throw FileError, and neither changes the loaded text, as
    // checked next.
    EXPECT_THROW(model.LoadFromFile(dir / "missing.txt", 4), FileError);
    EXPECT_THROW(model.LoadFromFile(dir.path(), 4), FileError);
    EXPECT_EQ(model.GetLine(0), "keep\r");

    zadariv::testing::writeBytes(dir / "A001.txt", "from file\r\n");
    model.LoadFromFile(dir / "A001.txt", 4);
    EXPECT_EQ(model.GetLine(0), "from file\r");
}

} // namespace
} // namespace zadariv
