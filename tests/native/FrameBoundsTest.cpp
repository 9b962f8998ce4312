// Where the display mode's frame lies in a window, checked against what the
// screen shows of the window.
#include <gtest/gtest.h>

#include <algorithm>

#include "linux/x11/FrameBounds.h"

namespace {

constexpr int ScreenWidth = 1024, ScreenHeight = 768;

struct TWindowCase {
    const char* Name;
    int Width, Height, X, Y; // the window on the screen
};

void PrintTo(const TWindowCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TWindowCase windowCases[] = {
    {"fits_at_the_origin", 640, 480, 0, 0},
    {"fits_partly_off_the_screen", 640, 480, -100, 500},
    {"largest_at_the_origin", 32767, 32767, 0, 0},
    {"largest_off_the_screen_to_the_top_left", 32767, 32767, -5000, -3000},
    {"largest_with_only_its_far_corner_shown", 32767, 32767, -32000, -32500},
    {"largest_starting_inside_the_screen", 32767, 32767, 300, 200},
    {"wide_and_low", 32767, 100, -7, 20},
};

class FrameBoundsOf : public testing::TestWithParam<TWindowCase> {};

TEST_P(FrameBoundsOf, CoversAllThatTheScreenShowsOfItWithinAScreensSize)
{
    const TWindowCase& c = GetParam();
    const TPixelRect frame = FrameBounds(c.Width, c.Height, c.X, c.Y, ScreenWidth, ScreenHeight);
    EXPECT_EQ(frame.Width(), std::min(c.Width, ScreenWidth));
    EXPECT_EQ(frame.Height(), std::min(c.Height, ScreenHeight));
    EXPECT_TRUE(frame.Left >= 0 && frame.Top >= 0 && frame.Right <= c.Width && frame.Bottom <= c.Height)
        << "inside the window";
    // The screen in the window's coordinates, cut to the window.
    const TPixelRect shown{std::max(0, -c.X), std::max(0, -c.Y), std::min(c.Width, ScreenWidth - c.X),
                           std::min(c.Height, ScreenHeight - c.Y)};
    EXPECT_TRUE(frame.Left <= shown.Left && frame.Top <= shown.Top && frame.Right >= shown.Right &&
                frame.Bottom >= shown.Bottom)
        << "covers what the screen shows";
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameBoundsOf, testing::ValuesIn(windowCases),
                         [](const testing::TestParamInfo<TWindowCase>& info) { return info.param.Name; });

} // namespace
