/*
 * Tests findInBoxText and searchBoxes on code page 932 text. A match must start on a character
 * boundary found by walking from the start of the text; ASCII letters fold case but full-width
 * ones do not, and an empty pattern finds nothing. searchBoxes is checked for visiting only box
 * files, column by column, and for reporting each hit's caption, zero-based line, byte offset and
 * line text. It is also checked for honouring a stop flag that the hit callback sets.
 */
#include "shell/box_search.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include "store/cp932_codec.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::writeBytes;

// Box files hold code page 932 bytes, so UTF-8 literals are converted first.
std::string sjis(const char* utf8)
{
    return cp932::encode(QString::fromUtf8(utf8)).bytes;
}

TEST(BoxSearch, MatchesWholeCharactersAndFoldsOnlyAsciiCase)
{
    constexpr std::size_t none = std::string_view::npos;
    const struct {
        std::string text;
        std::string pattern;
        std::size_t at;
    } cases[] = {
        {"Hello World", "world", 6},
        {"Hello World", "WORLD", 6},
        {sjis("全角ＡＢＣ"), sjis("ＡＢＣ"), 4},
        {sjis("全角ＡＢＣ"), sjis("ａｂｃ"), none}, // full-width letters keep their case
        // "ア" is 83 41: its trail byte is an "A" that no search may find.
        {sjis("ア"), "A", none},
        {sjis("ア"), "a", none},
        // "ンア" is 83 93 83 41: 93 83 is a kanji's bytes across a trail and a lead.
        {sjis("ンア"), "\x93\x83", none},
        {sjis("ンア"), sjis("ア"), 2},
        // The first place the bytes occur straddles two characters; the second is one.
        {sjis("ンア") + "\x93\x83", "\x93\x83", 4},
        {sjis("ン\nア"), "\x93\x0a", none},
        {"x" + sjis("ア") + "A", "a", 3},
        {"abc", "", none},
        {"ab", "abc", none},
        {sjis("半ｶﾅｶﾅ"), sjis("ｶﾅ"), 2},
    };
    // The decoded text is printed because the raw bytes are unreadable in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(findInBoxText(c.text, c.pattern), c.at) << cp932::decode(c.text).toStdString();
}

TEST(BoxSearch, EveryBoxIsSearchedInGridOrderWithItsCaptionAndLine)
{
    testing::TempDir dir;
    writeBytes(dir / "B001.txt", sjis("見出し\r\n本文に Zadariv がある\r\nzadariv again\r\n"));
    writeBytes(dir / "A002.txt", sjis("一行目\r\nZADARIV\r\n"));
    writeBytes(dir / "A001.txt", sjis("nothing here\r\n"));
    // Not a box name, so it is skipped although it holds the word, which keeps boxesSearched at 3.
    writeBytes(dir / "control.ini", "zadariv\r\n");

    std::vector<SearchHit> hits;
    const std::atomic<bool> stop{false};
    const SearchOutcome outcome =
        searchBoxes(dir.path(), "zadariv", [&](const SearchHit& hit) { hits.push_back(hit); }, stop);

    EXPECT_EQ(outcome.boxesSearched, 3);
    EXPECT_EQ(outcome.hits, 3);
    EXPECT_FALSE(outcome.stopped);
    ASSERT_EQ(hits.size(), 3u);
    // A002 precedes B001 because column A is searched first; line is zero-based, so 1 is the line
    // after the caption.
    EXPECT_EQ(hits[0].box, (BoxAddress{1, 2}));
    EXPECT_EQ(hits[0].caption, sjis("一行目"));
    EXPECT_EQ(hits[0].line, 1);
    EXPECT_EQ(hits[0].offset, 0u);
    EXPECT_EQ(hits[0].lineText, "ZADARIV");
    EXPECT_EQ(hits[1].box, (BoxAddress{2, 1}));
    EXPECT_EQ(hits[1].line, 1);
    // The offset counts bytes within the line, not characters.
    EXPECT_EQ(hits[1].offset, sjis("本文に ").size());
    EXPECT_EQ(hits[1].lineText, sjis("本文に Zadariv がある"));
    EXPECT_EQ(hits[2].line, 2);
    EXPECT_EQ(hits[2].lineText, "zadariv again");
}

TEST(BoxSearch, StopEndsTheSearchBetweenBoxes)
{
    testing::TempDir dir;
    for (const char* name : {"A001.txt", "A002.txt", "A003.txt"})
        writeBytes(dir / name, "word\r\n");
    std::atomic<bool> stop{false};
    int seen = 0;
    const SearchOutcome outcome = searchBoxes(
        dir.path(), "word",
        [&](const SearchHit&) {
            ++seen;
            // Set on the first hit, so the other two boxes are never opened and only one counts as
            // searched.
            stop = true;
        },
        stop);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.boxesSearched, 1);
}

} // namespace
} // namespace zadariv
