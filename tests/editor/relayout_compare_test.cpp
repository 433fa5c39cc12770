// The fast ways of laying out text against the plain line-by-line re-layout they stand in
// for: loading with re-cut against ReflowLine on each line in turn, and the one-pass cut
// of long paragraphs against the step-by-step re-layout.
#include "editor_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zadariv {
namespace {

using testing::configureLikeMainWindow;
using testing::linesOf;
using testing::loadBytes;
using testing::nativeFile;
using testing::sjis;
using Lines = std::vector<std::string>;

// Lines and records as bytes, so a difference shows where it is.
std::vector<std::string> recordsOf(const EditorModel& model)
{
    std::vector<std::string> records;
    for (int row = 0; row < model.LineCount(); ++row) {
        const LineAttrBytes bytes = toBytes(model.LineAttr(row));
        records.emplace_back(bytes.data(), bytes.size());
    }
    return records;
}

std::string shown(const Lines& lines)
{
    std::string out;
    for (const auto& line : lines) {
        out += '[';
        for (char byte : line)
            out += byte == '\r' ? std::string("<CR>") : byte == '\t' ? std::string("<TAB>") : std::string(1, byte);
        out += "]\n";
    }
    return out;
}

// Per-line re-layout as written out plainly: ReflowLine on every line in turn, the last
// one included, the line count read anew at every step.
void reflowEachLineInTurn(EditorModel& model)
{
    for (int row = 0; row < model.LineCount(); ++row)
        model.ReflowLine(row);
}

class TextMaker {
public:
    explicit TextMaker(unsigned seed) : random_(seed)
    {
        pieces_ = {sjis("あ"), sjis("漢字"), sjis("。"), sjis("、"), sjis("「"), sjis("」"), sjis("っ"), sjis("　"),
                   sjis("ー"), sjis("（"), "ab", "word", "Latin", "12345", " ", "  ", "\t", "\t\t", ".", "(", ")", "b",
                   "x", ",", sjis("ｱ")};
    }
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    std::string piece() { return pieces_[static_cast<std::size_t>(pick(static_cast<int>(pieces_.size())))]; }
    std::string text(int pieces)
    {
        std::string out;
        for (int n = 0; n < pieces; ++n)
            out += piece();
        return out;
    }
    int wrapWidth()
    {
        static const int widths[] = {1, 2, 3, 5, 8, 12, 20, 40, 76};
        return widths[pick(9)];
    }

private:
    std::mt19937 random_;
    std::vector<std::string> pieces_;
};

void configure(EditorModel& model, int variant)
{
    configureLikeMainWindow(model);
    // The main window's rules, then without word wrap, then without any rule.
    if (variant == 1)
        model.setOptions(aoAutoFormat | aoJpnBanBreak);
    else if (variant == 2)
        model.setOptions(aoAutoFormat);
}

TEST(RelayoutCompare, LoadWithReCutGivesTheLinesOfReLayingOutEachLineInTurn)
{
    // The case that showed the difference: the CR of an empty paragraph stayed a line of
    // its own after the pass that deleted the empty soft line before it.
    {
        const Lines lines = {sjis("bあ"), sjis("。「ab っ "), "", "\r", ""};
        EditorModel loaded;
        EditorModel stepped;
        for (EditorModel* model : {&loaded, &stepped}) {
            configureLikeMainWindow(*model);
            model->setDefWrapPos(8);
        }
        const std::string file = nativeFile(lines, std::vector<LineAttrRecord>(lines.size(), loaded.InitLineAttr(true, 0, 8)));
        loadBytes(loaded, file, lmNative | lmReflow);
        loadBytes(stepped, file, lmNative);
        reflowEachLineInTurn(stepped);
        EXPECT_EQ(linesOf(loaded), (Lines{sjis("bあ。"), sjis("「ab っ \r"), ""}));
        EXPECT_EQ(linesOf(loaded), linesOf(stepped));
    }

    // Random layouts: soft, hard and empty lines, each with its own indent and wrap
    // position, at wrap widths down to one cell.
    TextMaker maker(20261212u);
    for (int trial = 0; trial < 400; ++trial) {
        const int variant = trial % 3;
        EditorModel loaded;
        EditorModel stepped;
        configure(loaded, variant);
        configure(stepped, variant);
        const int width = maker.wrapWidth();
        Lines lines;
        std::vector<LineAttrRecord> records;
        for (int n = 1 + maker.pick(12); n > 0; --n) {
            const int kind = maker.pick(6);
            std::string line = kind == 0 ? std::string() : maker.text(maker.pick(2) ? maker.pick(6) : maker.pick(40));
            if (kind >= 4 || (kind == 0 && maker.pick(2)))
                line += '\r';
            lines.push_back(line);
            LineAttrRecord record = loaded.InitLineAttr(maker.pick(4) != 0, 0, width);
            if (maker.pick(3) == 0)
                record.indent = static_cast<std::int16_t>(maker.pick(width + 3));
            records.push_back(record);
        }
        lines.push_back(maker.pick(3) == 0 ? maker.text(3) : std::string());
        records.push_back(loaded.InitLineAttr(true, 0, width));

        const std::string file = nativeFile(lines, records);
        loadBytes(loaded, file, lmNative | lmReflow);
        loadBytes(stepped, file, lmNative);
        reflowEachLineInTurn(stepped);
        ASSERT_EQ(linesOf(loaded), linesOf(stepped))
            << "trial " << trial << ", variant " << variant << ", width " << width << ", from\n"
            << shown(lines) << "loaded\n"
            << shown(linesOf(loaded)) << "line by line\n"
            << shown(linesOf(stepped));
        ASSERT_EQ(recordsOf(loaded), recordsOf(stepped)) << "trial " << trial << "\n" << shown(lines);
    }
}

TEST(RelayoutCompare, OnePassCutOfALongParagraphGivesTheLinesOfTheLineByLineReLayout)
{
    TextMaker maker(7u);
    for (int trial = 0; trial < 300; ++trial) {
        const int variant = trial % 3;
        const int width = maker.wrapWidth();
        EditorModel fast;
        EditorModel slow;
        configure(fast, variant);
        configure(slow, variant);
        slow.setOnePassCut(false);

        // A paragraph many times the width, between other lines, with its own indent,
        // which may reach the wrap position.
        Lines lines = {maker.text(3) + "\r"};
        const int at = static_cast<int>(lines.size());
        std::string paragraph = maker.text(20 + maker.pick(120));
        const int ending = maker.pick(3);
        if (ending == 0)
            paragraph += '\r';
        lines.push_back(paragraph);
        if (ending == 1)
            lines.push_back(maker.text(maker.pick(5))); // the paragraph goes on in a soft line
        lines.push_back(maker.text(2) + "\r");
        lines.push_back("");
        std::vector<LineAttrRecord> records(lines.size(), fast.InitLineAttr(true, 0, width));
        const int indents[] = {0, 0, 4, 8, width - 2, width, width + 2};
        records[static_cast<std::size_t>(at)].indent = static_cast<std::int16_t>(std::max(0, indents[maker.pick(7)]));
        records[static_cast<std::size_t>(at) + 1].indent = static_cast<std::int16_t>(maker.pick(5));

        const std::string file = nativeFile(lines, records);
        loadBytes(fast, file, lmNative);
        loadBytes(slow, file, lmNative);
        // The caret somewhere in the paragraph has to end on the same character.
        const Position caret{static_cast<int>(fast.displayFormOf(at).size()) / (1 + maker.pick(4)), at};
        fast.setCaret(fast.SnapToCharacter(caret, true));
        slow.setCaret(slow.SnapToCharacter(caret, true));
        fast.ReflowLine(at);
        slow.ReflowLine(at);

        ASSERT_EQ(linesOf(fast), linesOf(slow)) << "trial " << trial << ", variant " << variant << ", width " << width
                                                << ", indent " << records[static_cast<std::size_t>(at)].indent << ", from\n"
                                                << shown(lines) << "one pass\n"
                                                << shown(linesOf(fast)) << "line by line\n"
                                                << shown(linesOf(slow));
        ASSERT_EQ(recordsOf(fast), recordsOf(slow)) << "trial " << trial;
        // Both move the caret with its character. Across a tab the step-by-step caret
        // columns drift (a tab's width depends on where its line starts), so there only
        // the text is compared.
        if (paragraph.find('\t') == std::string::npos) {
            EXPECT_EQ(fast.caret(), slow.caret()) << "trial " << trial;
        }
        // Undone, both are back where they started, in one step.
        fast.Undo();
        EXPECT_EQ(linesOf(fast), lines) << "trial " << trial;
    }
}

TEST(RelayoutCompare, LoadWithReCutOfLongParagraphsGivesTheLinesOfReLayingOutEachLineInTurn)
{
    // A text file of paragraphs several times the wrap width, as prose is written: the
    // load cuts each in one pass and must not need the walk over its pieces to be right.
    // Tabs and a last line without a line end are among them.
    TextMaker maker(424242u);
    for (int trial = 0; trial < 120; ++trial) {
        const int variant = trial % 3;
        const int width = maker.wrapWidth();
        std::string file;
        for (int n = 1 + maker.pick(6); n > 0; --n) {
            std::string paragraph;
            while (static_cast<int>(paragraph.size()) < width * (1 + maker.pick(8)))
                paragraph += maker.piece();
            if (trial % 4 != 0)
                paragraph.erase(std::remove(paragraph.begin(), paragraph.end(), '\t'), paragraph.end());
            file += paragraph + "\r\n";
        }
        if (maker.pick(3) == 0)
            file += maker.text(20 + maker.pick(40));
        EditorModel loaded;
        EditorModel stepped;
        configure(loaded, variant);
        configure(stepped, variant);
        loaded.setDefWrapPos(width);
        stepped.setDefWrapPos(width);
        loadBytes(loaded, file, lmReflow);
        loadBytes(stepped, file, 0);
        reflowEachLineInTurn(stepped);
        ASSERT_EQ(linesOf(loaded), linesOf(stepped))
            << "trial " << trial << ", variant " << variant << ", width " << width << "\nloaded\n"
            << shown(linesOf(loaded)) << "line by line\n"
            << shown(linesOf(stepped));
        ASSERT_EQ(recordsOf(loaded), recordsOf(stepped)) << "trial " << trial;
    }
}

TEST(RelayoutCompare, LayoutMemoryStaysLinearAtNarrowWrapWidths)
{
    // A long line at wrap width 1 or 2, or indented up to its wrap position, becomes
    // thousands of tiny lines; each must hold about its own bytes, not the rest of the text.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += static_cast<char>('a' + i % 26);
    struct Case {
        int width;
        int indent;
        bool onePass;
    };
    for (const Case c : {Case{1, 0, true}, Case{2, 0, true}, Case{76, 74, true}, Case{2, 0, false}}) {
        EditorModel model;
        configureLikeMainWindow(model);
        model.setOnePassCut(c.onePass);
        const std::string file =
            nativeFile({text + "\r", ""}, {model.InitLineAttr(true, c.indent, c.width), model.InitLineAttr(true, 0, c.width)});
        loadBytes(model, file, lmNative | lmReflow);
        ASSERT_GT(model.LineCount(), 5000) << c.width;
        std::string joined;
        for (int row = 0; row < model.LineCount(); ++row)
            joined += model.GetLine(row);
        EXPECT_EQ(joined, text + "\r") << c.width;
        // Anything near the quadratic figure (hundreds of megabytes here) is far above this.
        EXPECT_LT(model.heldTextBytes(), 64 * text.size()) << "width " << c.width << ", indent " << c.indent << ", one pass " << c.onePass;
    }
}

} // namespace
} // namespace zadariv
