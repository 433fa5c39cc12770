#include "store/box_head.h"
#include "store/file_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace zadariv {
namespace {

using testing::TempDir;
using testing::writeBytes;

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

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
    // A caption is cut to what a cell can show, after its last whole character.
    {"caption at the limit", std::string(512, 'z') + "\r\n", std::string(512, 'z'), std::nullopt},
    {"caption one past the limit", std::string(513, 'z') + "\r\n", std::string(512, 'z'), std::nullopt},
    {"long caption without line end", std::string(600, 'z'), std::string(512, 'z'), std::nullopt},
    {"double-byte ends on the limit", repeated("\x82\xA0", 300), repeated("\x82\xA0", 256), std::nullopt},
    {"double-byte across the limit", "x" + repeated("\x82\xA0", 300), "x" + repeated("\x82\xA0", 255),
     std::nullopt},
    {"mark does not count", "!R" + std::string(600, 'y') + "\r\n", std::string(512, 'y'), 'R'},
    {"double-byte mark does not count", "!\x82\xA0" + std::string(600, 'y'), std::string(512, 'y'), std::nullopt},
    {"long caption after a mark line", "!G\r\n" + std::string(5000, 'w') + "\r\n", std::string(512, 'w'), 'G'},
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
    EXPECT_EQ(readBoxHead(dir / "A001.txt").caption, longLine.substr(0, kCaptionLimit));
    // A CR at the end of one read and its LF at the start of the next.
    writeBytes(dir / "A001.txt", std::string(4095, '\n') + "\r\nrest");
    EXPECT_EQ(readBoxHead(dir / "A001.txt").caption, "rest");
    // A caption shorter than the limit that ends exactly where a read ends.
    writeBytes(dir / "A001.txt", std::string(4096 - 300, '\n') + std::string(300, 'v') + "\r\nrest");
    EXPECT_EQ(readBoxHead(dir / "A001.txt").caption, std::string(300, 'v'));
}

// A box whose first line is megabytes long (or a file without line ends) was read to
// its first line end when a document box opened, blocking the opening for minutes.
TEST(BoxHead, AHugeFirstLineIsNotReadWhole)
{
    TempDir dir;
    const std::string huge(8 * 1024 * 1024, 'h');
    for (const std::string& text : {huge, "!R\r\n" + huge + "\r\nsecond\r\n", "\r\n\r\n" + huge}) {
        writeBytes(dir / "A001.txt", text);
        const int fd = ::open((dir / "A001.txt").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        const auto head = readBoxHead(fd);
        const off_t readUpTo = ::lseek(fd, 0, SEEK_CUR);
        ::close(fd);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->caption, std::string(kCaptionLimit, 'h'));
        EXPECT_LE(readUpTo, 16 * 1024) << "bytes read for a caption of " << kCaptionLimit;
    }
}

TEST(BoxHead, UnreadableFileThrows)
{
    TempDir dir;
    EXPECT_THROW(readBoxHead(dir / "A001.txt"), FileError);
    EXPECT_THROW(readBoxHead(dir.path()), FileError); // a folder cannot be read as text
}

} // namespace
} // namespace zadariv
