/*
 * Tests the scroll step counter and the two scroll helpers with tables of cases. The counter is
 * reached through its class name, so its count carries over from one call to the next and from
 * test to test; the counter test resets it at the start and the end. verticalScroll takes a scroll
 * code, a step and the view state, and returns the new top row and caret row. leftColumnForCaret
 * takes the left column, the caret column, the view width and the widest line, and returns the new
 * left column.
 */
#include "editor/view/scroll_step.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

TEST(ScrollStepTest, CounterGrowsToAccelRateUntilReset)
{
    // Reset first, because a count left by an earlier test in the same run would shift every
    // expected value.
    ScrollStepCounter::reset();
    EXPECT_EQ(ScrollStepCounter::next(3), 1);
    EXPECT_EQ(ScrollStepCounter::next(3), 2);
    EXPECT_EQ(ScrollStepCounter::next(3), 3);
    // Once the count reaches the rate it stays there, so repeated calls at rate 3 keep returning
    // 3.
    EXPECT_EQ(ScrollStepCounter::next(3), 3);
    EXPECT_EQ(ScrollStepCounter::next(1), 1); // a smaller rate bounds it at once
    // Even a rate of 0 gives a step of 1, so every call moves by at least one.
    EXPECT_EQ(ScrollStepCounter::next(0), 1);
    ScrollStepCounter::reset();
    // current() reads the count without moving it on, and it reads 0 right after a reset.
    EXPECT_EQ(ScrollStepCounter::current(), 0);
    EXPECT_EQ(ScrollStepCounter::next(2), 1);
    // Reset again so any later test that uses the counter starts from zero.
    ScrollStepCounter::reset();
}

TEST(ScrollStepTest, ActionsMoveTheViewAndTakeTheCaretAlong)
{
    struct Case {
        const char* name;
        VScrollCode code;
        int step;
        VScrollState state; // top, caret, lines, visible, shift
        VScrollResult expected;
    };
    // Line down can set the top to 81 of 100 lines with 20 visible, one row past lines minus
    // visible, while page down stops at 80. Trace for paging down from top 60 with step 2: 60 + 40
    // is limited to 80, and the caret, 65 + 40, is limited to the last line, 99.
    const Case cases[] = {
        {"line down, caret on the top row", VScrollCode::LineDown, 2, {10, 10, 100, 20, false}, {12, 12}},
        {"line down, caret further down stays", VScrollCode::LineDown, 2, {10, 15, 100, 20, false}, {12, 15}},
        {"line down with Shift", VScrollCode::LineDown, 1, {10, 10, 100, 20, true}, {11, 10}},
        {"line down may show one row past the end", VScrollCode::LineDown, 1, {80, 90, 100, 20, false}, {81, 90}},
        {"line down stops after that", VScrollCode::LineDown, 1, {81, 90, 100, 20, false}, {81, 90}},
        {"line up, caret on the last rows follows", VScrollCode::LineUp, 2, {10, 28, 100, 20, false}, {8, 26}},
        {"line up, caret higher stays", VScrollCode::LineUp, 2, {10, 12, 100, 20, false}, {8, 12}},
        {"line up stops at the top", VScrollCode::LineUp, 3, {1, 19, 100, 20, false}, {0, 18}},
        {"page up", VScrollCode::PageUp, 1, {30, 35, 100, 20, false}, {10, 15}},
        {"page up twice, not above the text", VScrollCode::PageUp, 2, {30, 35, 100, 20, false}, {0, 0}},
        {"page down", VScrollCode::PageDown, 1, {0, 5, 100, 20, false}, {20, 25}},
        {"page down shows the last line at the bottom", VScrollCode::PageDown, 2, {60, 65, 100, 20, false},
         {80, 99}},
        {"page down, text as long as the window", VScrollCode::PageDown, 1, {0, 3, 20, 20, false}, {0, 19}},
        {"page down with Shift", VScrollCode::PageDown, 1, {0, 5, 100, 20, true}, {20, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verticalScroll(c.code, c.step, c.state), c.expected) << c.name;
}

TEST(ScrollStepTest, ViewFollowsTheCaretSideways)
{
    struct Case {
        const char* name;
        int left, caret, columns, widest;
        int expected;
    };
    // Trace for "caret far to the right": caret 300 in 80 columns gives left 221, so the caret
    // sits 79 columns from the left edge. Trace for "walks off the left edge": caret 49 moves the
    // left column to 49.
    const Case cases[] = {
        {"caret inside the view", 0, 10, 80, 78, 0},
        {"caret walks off the right edge", 0, 78, 80, 200, 1},
        {"at the right edge of the widest line it stays", 121, 199, 80, 200, 121},
        {"caret far to the right", 0, 300, 80, 302, 221},
        {"caret walks off the left edge", 50, 49, 80, 300, 49},
        {"jump left to a column on the first screen", 226, 73, 80, 78, 0},
        {"jump left far into a long line", 300, 200, 80, 400, 122},
        {"text narrowed under the view", 226, 230, 80, 78, 153},
        {"empty text", 40, 0, 80, 2, 0},
        {"a view of three columns sits on the caret", 0, 17, 3, 100, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leftColumnForCaret(c.left, c.caret, c.columns, c.widest), c.expected) << c.name;
}

} // namespace
} // namespace zadariv
