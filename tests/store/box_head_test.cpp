#include "store/box_head.h"
#include "store/file_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::TempDir;
using testing::writeBytes;

struct HeadCase {
    const char* what;
    std::string text;
    std::string caption;
    std::optional<char> mark;
};

const HeadCase headCases[] = {
    {"plain first line", "Notes\r\nmore\r\n", "Notes", std::nullopt},
    {"empty lines first", "\r\n\r\nNotes\r\n", "Notes", std::nullopt},
    {"mark alone, text below", "!R\r\nShopping\r\n", "Shopping", 'R'},
    {"mark before text", "!GMemo\r\n", "Memo", 'G'},
    {"lone exclamation mark", "!\r\n", "!", std::nullopt},
    {"lone exclamation mark then text", "!\r\nNext\r\n", "!", std::nullopt},
    {"mark only", "!R\r\n", "", 'R'},
    {"mark after empty lines", "\r\n!Y\r\n\r\nBelow\r\n", "Below", 'Y'},
    {"only the first non-empty line marks", "!R\r\n!GText\r\n", "Text", 'R'},
    {"second mark line skipped as empty", "!R\r\n!G\r\nText\r\n", "Text", 'R'},
    {"not a letter still counts as mark line", "!!\r\nText\r\n", "Text", '!'},
    {"spaces are not empty", "  \r\nText\r\n", "  ", std::nullopt},
    {"LF only", "\n!R\nLF text\n", "LF text", 'R'},
    {"CR only", "\r!R\rCR text\r", "CR text", 'R'},
    {"LF CR", "!R\n\rText\n\r", "Text", 'R'},
    {"no line end at all", "!BLast", "Last", 'B'},
    {"empty file", "", "", std::nullopt},
    {"only line ends", "\r\n\r\n\n\r", "", std::nullopt},
    {"Japanese caption", "\x82\xA0\x82\xA2\r\n", "\x82\xA0\x82\xA2", std::nullopt},
    // A double-byte character after "!" is one character: no half character is left.
    {"double-byte after !", "!\x82\xA0\x82\xA2\r\n", "\x82\xA2", std::nullopt},
    {"double-byte after ! alone", "!\x82\xA0\r\nText\r\n", "Text", std::nullopt},
    {"lone lead byte after !", "!\x82\r\nText\r\n", "Text", '\x82'},
    {"lone lead byte at end of caption", "Text\x82", "Text\x82", std::nullopt},
    {"half-width kana mark", "!\xB1Kana\r\n", "Kana", '\xB1'},
    {"binary bytes kept", std::string("\0\x01\xFF", 3) + "\r\n", std::string("\0\x01\xFF", 3), std::nullopt},
    {"NUL as mark", std::string("!\0X", 3), "X", '\0'},
};

TEST(BoxHead, CaptionAndMarkOfText)
{
    for (const HeadCase& c : headCases) {
        const BoxHead head = boxHeadOf(c.text);
        EXPECT_EQ(head.caption, c.caption) << c.what;
        EXPECT_EQ(head.mark, c.mark) << c.what;
    }
}

TEST(BoxHead, FileGivesTheSameAsText)
{
    TempDir dir;
    for (const HeadCase& c : headCases) {
        writeBytes(dir / "A001.txt", c.text);
        EXPECT_EQ(readBoxHead(dir / "A001.txt"), boxHeadOf(c.text)) << c.what;
    }
}

TEST(BoxHead, LongLinesAcrossReadChunks)
{
    TempDir dir;
    // Line ends falling on and around the read buffer's edges, and a caption far longer
    // than one read.
    for (const std::size_t emptyLines : {4095u, 4096u, 4097u, 12287u}) {
        const std::string text = std::string(emptyLines, '\n') + "!R" + "\r\n" + "Caption\r\n";
        writeBytes(dir / "A001.txt", text);
        EXPECT_EQ(readBoxHead(dir / "A001.txt"), (BoxHead{"Caption", 'R'})) << emptyLines;
    }
    const std::string longLine(200000, 'x');
    writeBytes(dir / "A001.txt", "\r\n" + longLine + "\r\nsecond\r\n");
    EXPECT_EQ(readBoxHead(dir / "A001.txt").caption, longLine);
    // A CR at the end of one read and its LF at the start of the next.
    writeBytes(dir / "A001.txt", std::string(4095, 'y') + "\r\nrest");
    EXPECT_EQ(readBoxHead(dir / "A001.txt").caption, std::string(4095, 'y'));
}

TEST(BoxHead, UnreadableFileThrows)
{
    TempDir dir;
    EXPECT_THROW(readBoxHead(dir / "A001.txt"), FileError);
    EXPECT_THROW(readBoxHead(dir.path()), FileError); // a folder cannot be read as text
}

} // namespace
} // namespace zadariv
