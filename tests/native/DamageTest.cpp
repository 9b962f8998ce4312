#include "linux/wayland/Damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

bool Inside(const TPixelRect& r, const TPixelRect& in)
{
    return r.Left >= in.Left && r.Top >= in.Top && r.Right <= in.Right && r.Bottom <= in.Bottom;
}

// Every pixel of every rectangle lies in one of the merged ones (each
// rectangle lies whole in one: merging only grows boxes).
void ExpectCovered(const std::vector<TPixelRect>& changed, const std::vector<TPixelRect>& merged)
{
    for (const TPixelRect& r : changed) {
        bool found = r.Empty();
        for (const TPixelRect& m : merged)
            found = found || Inside(r, m);
        EXPECT_TRUE(found) << "(" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom << ") lost";
    }
}

TEST(MergeDamage, FewRectanglesStayAsTheyAreAndEmptyOnesGo)
{
    const std::vector<TPixelRect> changed = {{0, 0, 10, 10}, {5, 5, 5, 20}, {100, 100, 164, 164}};
    EXPECT_EQ(MergeDamage(changed, 8), (std::vector<TPixelRect>{{0, 0, 10, 10}, {100, 100, 164, 164}}));
}

TEST(MergeDamage, TheNearestMergeFirst)
{
    // Two drops side by side and one far away: the pair merges, the far one stays.
    const std::vector<TPixelRect> changed = {{0, 0, 64, 64}, {3000, 2000, 3064, 2064}, {70, 0, 134, 64}};
    EXPECT_EQ(MergeDamage(changed, 2), (std::vector<TPixelRect>{{0, 0, 134, 64}, {3000, 2000, 3064, 2064}}));
}

TEST(MergeDamage, ManyDropsOverAFourKScreenDamageLessThanTheirBoundingBox)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> x(0, 3840 - 64), y(0, 2160 - 128);
    for (int round = 0; round < 20; ++round) {
        std::vector<TPixelRect> changed;
        for (int i = 0; i < 32; ++i) {
            const int left = x(random), top = y(random);
            changed.push_back({left, top, left + 64, top + 64 + 8 * (i % 8)});
        }
        const std::vector<TPixelRect> merged = MergeDamage(changed);
        ASSERT_LE(merged.size(), MostDamageRectangles);
        ExpectCovered(changed, merged);
        int64_t area = 0;
        for (const TPixelRect& m : merged)
            area += int64_t(m.Width()) * m.Height();
        TPixelRect box = changed[0];
        for (const TPixelRect& r : changed)
            box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
                   std::max(box.Bottom, r.Bottom)};
        // What a compositor that takes too many rectangles as one box redraws.
        EXPECT_LT(area, int64_t(box.Width()) * box.Height() * 9 / 10) << "round " << round;
    }
}

} // namespace
