#include "editor/model/gap_vector.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zadariv {
namespace {

// Random inserts and erases anywhere, compared with a plain vector after every step. Long
// strings make a lost or self-moved element visible.
TEST(GapVector, BehavesLikeAVectorWhereverTheEditsGo)
{
    std::mt19937 random(42);
    std::vector<std::string> reference;
    for (int i = 0; i < 40; ++i)
        reference.push_back("adopted line number " + std::to_string(i));
    GapVector<std::string> gap{std::vector<std::string>(reference)};
    // Regression: erasing from an adopted vector (no gap yet) once emptied the elements
    // after the erased one by moving each onto itself.
    reference.erase(reference.begin() + 5);
    gap.erase(5);
    for (int step = 0; step < 3000; ++step) {
        const auto size = static_cast<int>(reference.size());
        if (size == 0 || random() % 3 != 0) {
            const auto at = static_cast<std::size_t>(random() % static_cast<unsigned>(size + 1));
            const std::string item = "inserted at step " + std::to_string(step) + " with a long tail";
            reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(at), item);
            gap.insert(at, std::string(item));
        } else {
            const auto at = static_cast<std::size_t>(random() % static_cast<unsigned>(size));
            reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at));
            gap.erase(at);
        }
        ASSERT_EQ(gap.size(), reference.size());
        for (std::size_t i = 0; i < reference.size(); ++i)
            ASSERT_EQ(gap[i], reference[i]) << "step " << step << " index " << i;
    }
}

// A loaded text is adopted with room reserved for the lines that follow; growing the
// table for the first of them would hold it twice at once.
TEST(GapVector, AdoptedRoomIsTheGap)
{
    std::vector<std::string> items{"first line of the text", "second line of the text"};
    items.reserve(8);
    GapVector<std::string> gap(std::move(items));
    const std::string* storage = &gap[0];
    gap.insert(2, "appended after adopting");
    gap.insert(0, "inserted before the rest");
    EXPECT_EQ(&gap[0], storage) << "no new storage while the reserved room lasts";
    ASSERT_EQ(gap.size(), 4u);
    EXPECT_EQ(gap[0], "inserted before the rest");
    EXPECT_EQ(gap[1], "first line of the text");
    EXPECT_EQ(gap[2], "second line of the text");
    EXPECT_EQ(gap[3], "appended after adopting");
}

} // namespace
} // namespace zadariv
