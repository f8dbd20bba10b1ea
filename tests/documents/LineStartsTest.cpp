// Line starts kept as 32-bit values: offsets beyond 4 GB come back whole.
#include "documents/LineStarts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint64_t k4G = std::uint64_t{1} << 32;

TEST(LineStarts, OffsetsPastEachMultipleOf4GBComeBackWhole)
{
    // Ascending offsets with lines that end just below, at and just past a multiple
    // of 4 GB, and one line longer than 8 GB that crosses two at once.
    const std::vector<std::uint64_t> offsets = {
        0, 10, k4G - 1, k4G, k4G + 5, 2 * k4G + 1, 2 * k4G + 1, 5 * k4G, 5 * k4G + 100,
    };
    TLineStarts starts;
    for (const std::uint64_t offset : offsets) {
        starts.Append(offset);
    }
    ASSERT_EQ(starts.Size(), offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        EXPECT_EQ(starts[i], offsets[i]) << "entry " << i;
    }

    struct TLookup {
        std::uint64_t offset;
        std::size_t index;
    };
    const TLookup lookups[] = {
        {0, 0}, {9, 0}, {10, 1}, {k4G - 2, 1}, {k4G - 1, 2}, {k4G, 3}, {2 * k4G, 4},
        {2 * k4G + 1, 6}, // the last of two equal entries: the empty line before it holds no byte
        {3 * k4G, 6}, {5 * k4G + 99, 7}, {6 * k4G, 8},
    };
    for (const TLookup& l : lookups) {
        EXPECT_EQ(starts.LastNotAbove(l.offset), l.index) << l.offset;
    }
}

TEST(LineStarts, GrowsPastManyPagesWithoutLosingEntries)
{
    TLineStarts starts;
    for (std::uint64_t i = 0; i < 300000; ++i) {
        starts.Append(i * 3);
    }
    for (std::size_t i = 0; i < starts.Size(); i += 997) {
        ASSERT_EQ(starts[i], i * 3);
        ASSERT_EQ(starts.LastNotAbove(i * 3 + 2), i);
    }
}

} // namespace
