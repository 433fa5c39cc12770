#include "editor/model/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace zadariv {
namespace {

std::size_t linesHandedOut(const std::string& bytes)
{
    std::istringstream in(bytes);
    WindowLineReader reader(in);
    std::size_t count = 0;
    std::string line;
    while (reader.next(line))
        ++count;
    return count;
}

// The count that sizes a load's line table must be what the reader then hands out:
// one short makes the table double at its last line, which is the peak it avoids.
TEST(WindowLineReader, CountsTheLinesItWillHandOut)
{
    constexpr std::size_t window = WindowLineReader::kWindow;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"no line end", "abc"},
        {"every kind of line end", "a\r\nb\nc\rd\n\re\r\r\n\n"},
        {"NUL ends the text", std::string("ab\r\ncd\0ef\r\n", 11)},
        {"NUL first", std::string("\0ab\r\n", 5)},
        {"CR LF across the window edge", std::string(window - 1, 'y') + "\r\nz"},
        {"LF CR across the window edge", std::string(window - 1, 'y') + "\n\rz"},
        {"CR CR across the window edge", std::string(window - 1, 'y') + "\r\rz"},
        {"line of exactly the window", std::string(window, 'x') + "\r\n"},
        {"line of the window without end", std::string(window, 'x')},
        {"overlong lines", std::string(100000, 'y') + "\r\n" + std::string(3 * window + 5, 'w') + "\r\nend"},
        {"many short lines", [] {
             std::string text;
             for (int i = 0; i < 20000; ++i)
                 text += std::string(static_cast<std::size_t>(i % 37), 'k') + (i % 3 ? "\r\n" : "\n");
             return text;
         }()},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        const auto counted = WindowLineReader::countLines(in);
        ASSERT_TRUE(counted) << c.what;
        EXPECT_EQ(*counted, linesHandedOut(c.bytes)) << c.what;
        // The stream is back where it was, so the load reads it from the start.
        EXPECT_EQ(in.tellg(), std::istream::pos_type(0)) << c.what;
        EXPECT_TRUE(in.good()) << c.what;
    }
}

} // namespace
} // namespace zadariv
