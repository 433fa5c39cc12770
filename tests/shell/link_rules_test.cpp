/*
 * Tests the link rules on plain text and on an EditorModel. These cover where a link starts, which
 * bytes a link may hold, underlining links and colouring quoted lines, whether a changed line
 * needs marking again, and what a launch hands on. Marks are read back through marksOf, which
 * turns a row's colour attributes into one character per byte.
 */
#include "shell/link_rules.h"

#include "editor/model/editor_model.h"
#include "store/cp932_codec.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using links::LaunchTarget;

std::string sjis(const char* utf8)
{
    return cp932::encode(QString::fromUtf8(utf8)).bytes;
}

// One character per byte of the line: '_' unmarked, 'u' blue and underlined.
std::string marksOf(EditorModel& model, int row)
{
    const std::string_view line = model.GetLine(row);
    const TColAttrList* colours = model.existingColAttrs(row);
    std::string marks(line.size(), '_');
    // A row with no attribute list has nothing marked.
    if (!colours)
        return marks;
    // Stops at the shorter of line and list, so bytes past a short list read as unmarked.
    for (std::size_t i = 0; i < line.size() && i < colours->size(); ++i) {
        const ColAttr& entry = (*colours)[i];
        if (entry.active)
            marks[i] = entry.color == links::linkColour && entry.style == fsUnderline ? 'u' : '?';
    }
    return marks;
}

TEST(LinkRules, FindLinkStartTakesTheEarliestOfAnyStartString)
{
    const struct {
        const char* text;
        int position;
    } cases[] = {
        {"", 0},
        {"no link here", 0},
        {"http://a", 1},
        {"see https://a", 5},
        {"mailto:x@y and http://z", 1},
        {"xfile:/tmp", 2},
        {"ftp:/only", 0}, // "ftp://" is the start string, not "ftp:"
        {"http:/broken", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(links::findLinkStart(c.text), c.position) << c.text;
}

TEST(LinkRules, LinkCharactersStopAtTheDocumentedBytes)
{
    // All 256 byte values are checked; '<', '>', '[', ']', '|' and '_' fall outside the set, which
    // the marking cases rely on.
    for (int byte = 0; byte < 256; ++byte) {
        const bool expected = (byte >= 0x21 && byte <= 0x3B) || byte == '=' || byte == '?' || byte == '@'
            || (byte >= 'A' && byte <= 'Z') || byte == '\\' || (byte >= 'a' && byte <= 'z') || byte == '~';
        EXPECT_EQ(links::isLinkChar(static_cast<unsigned char>(byte)), expected) << byte;
    }
}

TEST(LinkRules, MarkingUnderlinesEachLinkAtItsOwnBytes)
{
    const struct {
        std::string line;
        std::string marks;
    } cases[] = {
        {"go http://a.jp/x_y", "___uuuuuuuuuuuuu__"},
        {"http://a b", "uuuuuuuu__"},
        {"<http://a>", "_uuuuuuuu_"},
        {"[http://a]", "_uuuuuuuu_"},
        {"http://a" + sjis("あ"), "uuuuuuuu__"},
        {"http://a http://b", "uuuuuuuu_uuuuuuuu"},
        {"http://a<https://b", "uuuuuuuu_uuuuuuuuu"},
        {"mailto:a@b file:/c", "uuuuuuuuuu_uuuuuuu"},
        {"ftp://x|", "uuuuuuu_"},
        {"plain text", "__________"},
        {"http://", "uuuuuuu"},
    };
    for (const auto& c : cases) {
        EditorModel model;
        model.setText(c.line);
        links::markLinks(model, 0);
        EXPECT_EQ(marksOf(model, 0), c.marks) << c.line;
    }
}

TEST(LinkRules, ALineIsMarkedAgainAfterAChangeOnlyWhenItHoldsALinkStart)
{
    const struct {
        const char* line;
        bool holds;
    } cases[] = {
        {"x http://a", true}, {"https://", true}, {"ftp://", true}, {"file:x", true},
        {"mailto:", true},    {"ftp:x", false},   {"www.a", false}, {"a@b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(links::holdsLink(c.line), c.holds) << c.line;
}

TEST(LinkRules, MarksSetBeforeStayAndALongerLineIsCovered)
{
    EditorModel model;
    model.setText("http://a");
    // Builds an attribute list at the old 8-byte length; the 13-byte line needs markLinks to
    // extend it, or the final bytes would read unmarked.
    model.LineColAttrs(0); // a list made while the line was shorter
    model.ReplaceLine(0, "> http://a/bc");
    links::markLinks(model, 0);
    EXPECT_EQ(marksOf(model, 0), "__uuuuuuuuuuu");
}

TEST(LinkRules, QuotedLinesAreGreenEvenWhenIndented)
{
    // The colour markQuote gives a non-quoted line; the preset 0xABCDEF shows whether a line was
    // touched at all.
    constexpr Color font = 0x123456;
    const struct {
        std::string line;
        Color colour;
    } cases[] = {
        {"> quoted", links::quoteColour},
        {"   \t> indented quote", links::quoteColour},
        {"not > quoted", font},
        {sjis("＞全角"), font},
        {"   ", 0xABCDEF}, // blank: keeps the colour it had
        {"", 0xABCDEF},
    };
    for (const auto& c : cases) {
        EditorModel model;
        model.setText(c.line);
        model.LineAttr(0).fontColor = 0xABCDEF;
        links::markQuote(model, 0, font);
        EXPECT_EQ(model.LineAttr(0).fontColor, c.colour) << c.line;
    }
}

TEST(LinkRules, LaunchRulesApplyInTheirOrder)
{
    const struct {
        std::string text;
        LaunchTarget::Kind kind;
        std::string handed;
    } cases[] = {
        {"http://a.jp/", LaunchTarget::Kind::Url, "http://a.jp/"},
        {"see http://a.jp/", LaunchTarget::Kind::Url, "http://a.jp/"},
        // The list order decides, not the position.
        {"ftp:x then http:y", LaunchTarget::Kind::Url, "http:y"},
        {"news:a mailto:b", LaunchTarget::Kind::Url, "mailto:b"},
        {"taro@example.jp", LaunchTarget::Kind::Url, "mailto:taro@example.jp"},
        {"www.example.jp", LaunchTarget::Kind::Url, "http://www.example.jp/"},
        {"a@www.b", LaunchTarget::Kind::Url, "mailto:a@www.b"},
        {"nothing", LaunchTarget::Kind::None, ""},
        {"", LaunchTarget::Kind::None, ""},
        {"ab:cd", LaunchTarget::Kind::None, ""},
    };
    for (const auto& c : cases) {
        const LaunchTarget target = links::launchTarget(c.text);
        EXPECT_EQ(target.kind, c.kind) << c.text;
        EXPECT_EQ(target.text, c.handed) << c.text;
    }
}

TEST(LinkRules, BoxReferencesNameOnlyABoxOfTheDocumentBox)
{
    const struct {
        const char* text;
        bool isReference;
        const char* name;
        int column;
        int row;
    } cases[] = {
        {"B017.txt: notes", true, "B017.TXT", 2, 17},
        {"c012.TXT:", true, "C012.TXT", 3, 12},
        {"Z999.txt:x", true, "Z999.TXT", 26, 999},
        {"../a.txt:", false, "", 0, 0},
        {"/etc/pas:", false, "", 0, 0},
        {"A0/1.txt:", false, "", 0, 0},
        {"Apple.tx:", false, "", 0, 0},
        {"B017.txt :", false, "", 0, 0},
        {"B017.tx:", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        const LaunchTarget target = links::launchTarget(c.text);
        EXPECT_EQ(target.kind == LaunchTarget::Kind::BoxReference, c.isReference) << c.text;
        if (!c.isReference) {
            // A refused reference may still be a URL or nothing, so only its kind is checked.
            EXPECT_NE(target.kind, LaunchTarget::Kind::BoxReference) << c.text;
            continue;
        }
        EXPECT_EQ(target.name, c.name);
        EXPECT_EQ(target.box, (BoxAddress{c.column, c.row})) << c.text;
    }
}

} // namespace
} // namespace zadariv
