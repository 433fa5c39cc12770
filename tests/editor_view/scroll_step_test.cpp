#include "editor/view/scroll_step.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

TEST(ScrollStepTest, CounterGrowsToAccelRateUntilReset)
{
    ScrollStepCounter::reset();
    EXPECT_EQ(ScrollStepCounter::next(3), 1);
    EXPECT_EQ(ScrollStepCounter::next(3), 2);
    EXPECT_EQ(ScrollStepCounter::next(3), 3);
    EXPECT_EQ(ScrollStepCounter::next(3), 3);
    EXPECT_EQ(ScrollStepCounter::next(1), 1); // a smaller rate bounds it at once
    EXPECT_EQ(ScrollStepCounter::next(0), 1);
    ScrollStepCounter::reset();
    EXPECT_EQ(ScrollStepCounter::current(), 0);
    EXPECT_EQ(ScrollStepCounter::next(2), 1);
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

} // namespace
} // namespace zadariv
