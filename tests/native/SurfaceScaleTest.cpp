#include "linux/wayland/SurfaceScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

struct TFrameCase {
    const char* Name;
    int LogicalWidth, LogicalHeight, Scale120;
    TSurfaceFrame Expected;
};

class SurfaceFrameTest : public testing::TestWithParam<TFrameCase> {};

TEST_P(SurfaceFrameTest, IsTheOutputsPixels)
{
    const TFrameCase& c = GetParam();
    const TSurfaceFrame frame = SurfaceFrame(c.LogicalWidth, c.LogicalHeight, c.Scale120);
    EXPECT_EQ(frame.Width, c.Expected.Width);
    EXPECT_EQ(frame.Height, c.Expected.Height);
    EXPECT_EQ(frame.BufferScale, c.Expected.BufferScale);
    EXPECT_EQ(frame.Viewport, c.Expected.Viewport);
    EXPECT_EQ(frame.Cell, c.Expected.Cell);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, SurfaceFrameTest,
    testing::Values(TFrameCase{"one", 1920, 1080, 120, {1920, 1080, 1, false, 64}},
                    TFrameCase{"two", 1920, 1080, 240, {3840, 2160, 2, false, 128}},
                    TFrameCase{"three", 1280, 720, 360, {3840, 2160, 3, false, 192}},
                    TFrameCase{"one_and_a_half", 1280, 720, 180, {1920, 1080, 1, true, 96}},
                    TFrameCase{"one_and_a_quarter", 1536, 864, 150, {1920, 1080, 1, true, 80}},
                    // 1097 x 1.75 is 1919.75: the compositor rounds to the nearest, and so does the frame.
                    TFrameCase{"rounded", 1097, 617, 210, {1920, 1080, 1, true, 112}},
                    TFrameCase{"half_rounded_up", 3, 1, 180, {5, 2, 1, true, 96}}),
    [](const testing::TestParamInfo<TFrameCase>& info) { return std::string(info.param.Name); });

TEST(SurfaceDamage, CoversWhatChangedAndStaysOnTheSurface)
{
    std::mt19937 random(20240611);
    for (const int scale120 : {120, 150, 180, 210, 240}) {
        const int logicalWidth = 1536, logicalHeight = 864;
        const TSurfaceFrame frame = SurfaceFrame(logicalWidth, logicalHeight, scale120);
        std::uniform_int_distribution<int> x(0, frame.Width - 1), y(0, frame.Height - 1);
        for (int i = 0; i < 200; ++i) {
            const int left = x(random), top = y(random);
            const TPixelRect r{left, top, std::min(frame.Width, left + 1 + x(random) % 97),
                               std::min(frame.Height, top + 1 + y(random) % 97)};
            const TPixelRect d = SurfaceDamage(r, frame.Width, frame.Height, logicalWidth, logicalHeight);
            // Back in the frame's pixels, the surface's rectangle holds the frame's.
            EXPECT_LE(int64_t(d.Left) * frame.Width, int64_t(r.Left) * logicalWidth);
            EXPECT_LE(int64_t(d.Top) * frame.Height, int64_t(r.Top) * logicalHeight);
            EXPECT_GE(int64_t(d.Right) * frame.Width, int64_t(r.Right) * logicalWidth);
            EXPECT_GE(int64_t(d.Bottom) * frame.Height, int64_t(r.Bottom) * logicalHeight);
            EXPECT_TRUE(d.Left >= 0 && d.Top >= 0 && d.Right <= logicalWidth && d.Bottom <= logicalHeight);
            EXPECT_FALSE(d.Empty());
        }
    }
}

} // namespace
