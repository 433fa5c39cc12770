/*
 * Checks the text test. looksLikeText rejects a string that holds any control code other than the
 * few allowed. isTextFile applies that test to only the first 257 bytes of a file and returns
 * false for anything it cannot open as a regular file.
 */
#include "store/text_file_test.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zadariv {
namespace {

using testing::TempDir;
using testing::writeBytes;

TEST(TextFileTest, ControlCodesDecide)
{
    for (int code = 0; code < 256; ++code) {
        // Every byte from 32 to 255 passes, and below 32 only 9, 10, 12, 13 and 26 pass, so NUL
        // and the other control codes fail.
        const bool allowed = code >= 32 || code == 9 || code == 10 || code == 12 || code == 13 || code == 26;
        const std::string text = "abc" + std::string(1, static_cast<char>(code)) + "def";
        EXPECT_EQ(looksLikeText(text), allowed) << code;
    }
    // An empty string has no disallowed byte and counts as text.
    EXPECT_TRUE(looksLikeText(""));
    // High bytes of double-byte characters pass alongside the allowed control codes.
    EXPECT_TRUE(looksLikeText("\x82\xA0\x82\xA2\r\n\t\f\x1A"));
}

TEST(TextFileTest, OnlyTheFirst257BytesCount)
{
    TempDir dir;
    const std::string printable(300, 'a');
    // The NUL sits at offset 300, beyond the bytes that are read, so the file still counts as
    // text.
    writeBytes(dir / "late-nul.txt", printable + std::string(1, '\0'));
    EXPECT_TRUE(isTextFile(dir / "late-nul.txt"));

    writeBytes(dir / "edge.txt", std::string(256, 'a') + std::string(1, '\0'));
    EXPECT_FALSE(isTextFile(dir / "edge.txt")); // byte 257 is still looked at
    writeBytes(dir / "past.txt", std::string(257, 'a') + std::string(1, '\0'));
    // Here the NUL is the 258th byte and is not read.
    EXPECT_TRUE(isTextFile(dir / "past.txt"));

    writeBytes(dir / "empty.txt", "");
    EXPECT_TRUE(isTextFile(dir / "empty.txt"));
    // The header mixes allowed control codes with NUL bytes, and the NULs reject it.
    writeBytes(dir / "binary.bin", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
    EXPECT_FALSE(isTextFile(dir / "binary.bin"));
}

TEST(TextFileTest, WhatCannotBeOpenedIsNotText)
{
    TempDir dir;
    EXPECT_FALSE(isTextFile(dir / "missing.txt"));
    EXPECT_FALSE(isTextFile(dir.path()));
    // ASSERT stops the test if the pipe could not be made, so the check below always runs on a
    // real FIFO.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(isTextFile(dir / "pipe")); // and does not hang waiting for a writer
}

TEST(TextFileTest, SampleShiftJisTextPasses)
{
    const auto sample = testing::testDataFile("aozora-notation-sample.sjis.txt");
    // The sample lives in the test data folder, and the test is skipped instead of failed when it
    // is absent.
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "sample text not found at " << sample;
    EXPECT_TRUE(isTextFile(sample));
}

} // namespace
} // namespace zadariv
