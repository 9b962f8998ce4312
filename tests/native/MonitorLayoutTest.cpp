// A full-screen run over every monitor: the virtual screen that bounds them,
// the picture scaled to each monitor at its place and black where none is,
// and drops spread over the whole rectangle.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "PlacedBackground.h"
#include "scene/Drops.h"
#include "scene/MonitorLayout.h"

namespace {

struct TLayoutCase {
    const char* Name;
    std::vector<TPixelRect> Monitors; // screen pixels, the primary at 0,0
    TPixelRect Virtual;
};

void PrintTo(const TLayoutCase& c, std::ostream* os)
{
    *os << c.Name;
}

class Layouts : public testing::TestWithParam<TLayoutCase> {};

TEST_P(Layouts, EachMonitorShowsThePictureScaledToItAndTheRestIsBlack)
{
    const TLayoutCase& c = GetParam();
    const TPixelRect screen = VirtualScreen(c.Monitors);
    ASSERT_EQ(screen, c.Virtual);

    const int pictureWidth = 64, pictureHeight = 48;
    std::vector<TPixel> picture(size_t(pictureWidth * pictureHeight));
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
            picture[size_t(y * pictureWidth + x)] = 0x800000 | TPixel(y << 8 | x);
    std::vector<TPixel> window(size_t(screen.Width()) * size_t(screen.Height()), 0x123456);
    const TPixelView target{window.data(), screen.Width(), screen.Height(), screen.Width()};
    PlaceBackground(TConstPixelView(picture.data(), pictureWidth, pictureHeight, pictureWidth), c.Monitors, screen.Left,
                    screen.Top, target);

    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            const int sx = x + screen.Left, sy = y + screen.Top; // screen pixel
            TPixel expected = 0;
            for (const TPixelRect& m : c.Monitors)
                if (sx >= m.Left && sx < m.Right && sy >= m.Top && sy < m.Bottom) {
                    // The pixel nearest to this one's centre, in the monitor's own scale.
                    const int px = int((int64_t(2 * (sx - m.Left) + 1) * pictureWidth) / (2 * int64_t(m.Width())));
                    const int py = int((int64_t(2 * (sy - m.Top) + 1) * pictureHeight) / (2 * int64_t(m.Height())));
                    expected = picture[size_t(py * pictureWidth + px)];
                }
            ASSERT_EQ(window[size_t(y * screen.Width() + x)], expected)
                << c.Name << ": window pixel " << x << "," << y << " (screen " << sx << "," << sy << ")";
        }

    // The same background drawn from the maps, part by part as a tick
    // restores cells (parts that cross monitors' edges and the window's).
    const TPlacedBackground placed(TConstPixelView(picture.data(), pictureWidth, pictureHeight, pictureWidth),
                                   c.Monitors, screen.Left, screen.Top, screen.Width(), screen.Height());
    std::vector<TPixel> drawn(window.size(), 0x123456);
    const TPixelView drawnView{drawn.data(), screen.Width(), screen.Height(), screen.Width()};
    for (int y = -20; y < screen.Height(); y += 37)
        for (int x = -20; x < screen.Width(); x += 45)
            placed.Draw({x, y, x + 45, y + 37}, drawnView);
    EXPECT_EQ(drawn, window) << c.Name << ": drawn from the maps";
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, Layouts,
    testing::Values(TLayoutCase{"one", {{0, 0, 320, 240}}, {0, 0, 320, 240}},
                    TLayoutCase{"side by side", {{0, 0, 256, 192}, {256, 0, 456, 150}}, {0, 0, 456, 192}},
                    TLayoutCase{"stacked", {{0, 0, 200, 150}, {0, 150, 160, 270}}, {0, 0, 200, 270}},
                    TLayoutCase{"left of the primary", {{0, 0, 256, 192}, {-200, 20, 0, 170}}, {-200, 0, 256, 192}},
                    TLayoutCase{"above the primary", {{0, 0, 256, 192}, {30, -150, 230, 0}}, {0, -150, 256, 192}},
                    TLayoutCase{
                        "different sizes with a gap", {{0, 0, 160, 120}, {200, 40, 300, 100}}, {0, 0, 300, 120}},
                    TLayoutCase{"none", {}, {}}),
    [](const testing::TestParamInfo<TLayoutCase>& info) {
        std::string name = info.param.Name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(Layouts, DropsOfTheVirtualScreenReachEveryMonitor)
{
    // Two monitors side by side, 1024 x 768 and 800 x 600: the drops' window
    // is 1824 x 768, and its drops fall on the right monitor too.
    const std::vector<TPixelRect> monitors = {{0, 0, 1024, 768}, {1024, 0, 1824, 600}};
    const TPixelRect screen = VirtualScreen(monitors);
    TRandom random;
    random.Seed(1);
    std::array<TDrop, MaxDrops> slots;
    SeedDrops(random, slots, screen.Width(), screen.Height());
    int onTheRight = 0, smallest = screen.Width(), largest = -screen.Width();
    for (int tick = 0; tick < 2000; ++tick)
        for (TDrop& drop : slots) {
            onTheRight += drop.X + DropFrameSize / 2 >= 1024;
            smallest = std::min(smallest, drop.X);
            largest = std::max(largest, drop.X);
            MoveDrop(drop, random, screen.Width(), screen.Height());
        }
    EXPECT_GT(onTheRight, 0);
    EXPECT_GE(smallest, -DropMarginX);
    EXPECT_LT(largest, screen.Width() - DropMarginX);
    EXPECT_GT(largest, 1824 - 100) << "drops reach the right edge of the virtual screen";
}

} // namespace
