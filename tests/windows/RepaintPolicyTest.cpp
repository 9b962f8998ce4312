// Which blits a tick's changed parts become: joined where one blit is
// cheaper than two, every part covered, and one group per grid cell on a
// large screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "classlib/win32/RepaintPolicy.h"

namespace {

size_t Blits(const std::vector<std::vector<RECT>>& groups)
{
    size_t blits = 0;
    for (const auto& group : groups)
        blits += group.size();
    return blits;
}

// Drop cells, 64 x 64, on a grid with this spacing.
std::vector<TPixelRect> Cells(int count, int spacingX, int spacingY, int columns)
{
    std::vector<TPixelRect> cells;
    for (int i = 0; i < count; ++i) {
        const int x = (i % columns) * spacingX, y = (i / columns) * spacingY;
        cells.push_back({x, y, x + 64, y + 64});
    }
    return cells;
}

TEST(RepaintPolicy, TwoFarApartPartsStayTwoBlits)
{
    const std::vector<TPixelRect> parts = {{0, 0, 64, 74}, {900, 650, 964, 724}};
    EXPECT_EQ(Blits(RepaintGroups(parts, 1024, 768)), 2u);
}

LONG Area(const RECT& r)
{
    return (r.right - r.left) * (r.bottom - r.top);
}

// What painting these rectangles costs by the policy's measure.
LONG Cost(const std::vector<RECT>& rects)
{
    LONG cost = 0;
    for (const RECT& r : rects)
        cost += Area(r) + PixelsWorthABlit;
    return cost;
}

// Drops scattered over 1024 x 768 (one cell), as a tick leaves them: the
// blits cover every part and cost no more than the parts' own blits.
TEST(RepaintPolicy, ScatteredPartsAreCoveredByBlitsThatCostNoMoreThanTheirOwn)
{
    for (const int drops : {4, 12, 32}) {
        std::vector<TPixelRect> parts;
        std::vector<RECT> own;
        for (int i = 0; i < drops; ++i) {
            const int x = (i * 293) % 960, y = (i * 157) % 694;
            parts.push_back({x, y, x + 64, y + 74}); // a drop's old and new cell
            own.push_back({x, y, x + 64, y + 74});
        }
        const auto groups = RepaintGroups(parts, 1024, 768);
        ASSERT_EQ(groups.size(), 1u);
        const std::vector<RECT>& blits = groups.front();
        EXPECT_LE(Cost(blits), Cost(own)) << drops << " drops";
        for (const RECT& part : own) {
            const bool covered = std::any_of(blits.begin(), blits.end(), [&](const RECT& blit) {
                RECT both;
                return UnionRect(&both, &blit, &part) && EqualRect(&both, &blit);
            });
            EXPECT_TRUE(covered) << drops << " drops: a part that no blit covers";
        }
    }
}

TEST(RepaintPolicy, ALargeScreenPaintsACellOfTheGridAtATime)
{
    // 3840 x 2160 is four cells each way: parts spread over it never make one box.
    const auto groups = RepaintGroups(Cells(32, 480, 540, 8), 3840, 2160);
    EXPECT_EQ(groups.size(), 16u);
    for (const auto& group : groups)
        for (const RECT& rect : group)
            EXPECT_LE((rect.right - rect.left) * (rect.bottom - rect.top), 960 * 540);
}

} // namespace
