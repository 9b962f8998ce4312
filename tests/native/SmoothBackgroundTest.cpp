// The smooth rule that the display mode and the page place the picture by:
// at every size a front meets (wide, portrait, a preview smaller than the
// picture), stretched or covering the screen in its own shape, the placed
// background is within a level per channel of the rule's definition in
// floating point, drawn whole or a cell at a time; at the picture's own size
// both rules give the picture itself. The drop frames scaled for a device
// pixel ratio likewise, and unchanged at their own size.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "PlacedBackground.h"
#include "SmoothReference.h"
#include "SpriteStrip.h"
#include "scene/MonitorLayout.h"
#include "scene/Resample.h"

namespace {

constexpr int PictureWidth = 640, PictureHeight = 480;

// Noise over every level, so that any weight that is off shows.
std::vector<TPixel> MakePicture()
{
    std::vector<TPixel> picture(size_t(PictureWidth) * PictureHeight);
    uint32_t state = 12345;
    for (TPixel& p : picture) {
        state = state * 1664525u + 1013904223u;
        p = state >> 8;
    }
    return picture;
}

const std::vector<TPixel>& Picture()
{
    static const std::vector<TPixel> picture = MakePicture();
    return picture;
}

TConstPixelView PictureView()
{
    return TConstPixelView(Picture().data(), PictureWidth, PictureHeight, PictureWidth);
}

TPlacedBackground Placed(int width, int height, TPicturePlacing placing)
{
    const TPixelRect screen{0, 0, width, height};
    return TPlacedBackground(PictureView(), std::span(&screen, 1), 0, 0, width, height, placing);
}

// Where two frames differ by more than a level, or "".
std::string Beyond(const std::vector<TPixel>& seen, const std::vector<TPixel>& expected, int width)
{
    size_t count = 0, first = 0;
    for (size_t i = 0; i < seen.size(); ++i)
        if (!WithinALevel(seen[i], expected[i]) && count++ == 0)
            first = i;
    if (count == 0)
        return "";
    char text[128];
    std::snprintf(text, sizeof text, "%zu pixels beyond a level, the first at (%zu, %zu): %06x, not %06x", count,
                  first % size_t(width), first / size_t(width), unsigned(seen[first]), unsigned(expected[first]));
    return text;
}

struct TSmoothCase {
    const char* Name;
    int Width, Height;
    TFit Fit;
};

void PrintTo(const TSmoothCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SmoothBackground : public testing::TestWithParam<TSmoothCase> {};

TEST_P(SmoothBackground, IsWithinALevelOfTheDefinitionWholeAndCellByCell)
{
    const TSmoothCase& c = GetParam();
    const TPlacedBackground placed = Placed(c.Width, c.Height, {TScaling::Smooth, c.Fit});
    const std::vector<TPixel> whole = BackgroundPixels(placed);
    EXPECT_EQ(Beyond(whole, ReferenceBackground(PictureView(), c.Width, c.Height, c.Fit == TFit::Cover), c.Width), "");

    // Cells as a tick restores them, crossing the frame's edges, give the same pixels.
    std::vector<TPixel> cells(whole.size(), 0x123456);
    const TPixelView cellsView{cells.data(), c.Width, c.Height, c.Width};
    for (int y = -20; y < c.Height; y += 37)
        for (int x = -20; x < c.Width; x += 45)
            placed.Draw({x, y, x + 45, y + 37}, cellsView);
    EXPECT_TRUE(cells == whole) << "drawn a cell at a time";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmoothBackground,
                         testing::Values(TSmoothCase{"wide_cover", 1920, 1080, TFit::Cover},
                                         TSmoothCase{"wide_stretch", 1920, 1080, TFit::Stretch},
                                         TSmoothCase{"4k_cover", 3840, 2160, TFit::Cover},
                                         TSmoothCase{"4k_stretch", 3840, 2160, TFit::Stretch},
                                         TSmoothCase{"portrait_cover", 1080, 1920, TFit::Cover},
                                         TSmoothCase{"portrait_stretch", 1080, 1920, TFit::Stretch},
                                         TSmoothCase{"preview_cover", 152, 112, TFit::Cover},
                                         TSmoothCase{"preview_stretch", 152, 112, TFit::Stretch},
                                         // Enlarged one way and shrunk the other.
                                         TSmoothCase{"strip_stretch", 900, 100, TFit::Stretch}),
                         [](const testing::TestParamInfo<TSmoothCase>& info) { return info.param.Name; });

struct TOwnSizeCase {
    const char* Name;
    TPicturePlacing Placing;
};

void PrintTo(const TOwnSizeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class AtThePicturesOwnSize : public testing::TestWithParam<TOwnSizeCase> {};

TEST_P(AtThePicturesOwnSize, TheBackgroundIsThePicture)
{
    EXPECT_TRUE(BackgroundPixels(Placed(PictureWidth, PictureHeight, GetParam().Placing)) == Picture());
}

INSTANTIATE_TEST_SUITE_P(Rules, AtThePicturesOwnSize,
                         testing::Values(TOwnSizeCase{"nearest_stretch", {TScaling::Nearest, TFit::Stretch}},
                                         TOwnSizeCase{"nearest_cover", {TScaling::Nearest, TFit::Cover}},
                                         TOwnSizeCase{"smooth_stretch", {TScaling::Smooth, TFit::Stretch}},
                                         TOwnSizeCase{"smooth_cover", {TScaling::Smooth, TFit::Cover}}),
                         [](const testing::TestParamInfo<TOwnSizeCase>& info) { return info.param.Name; });

// Covering, the nearest rule takes the pixel under each centre of the
// picture scaled by the larger scale, centred: the overflow is cut evenly.
TEST(NearestCover, TakesThePixelUnderEachCentreOfThePictureScaledToFill)
{
    constexpr int width = 320, height = 100; // the picture 320 x 240, 70 rows cut above and below
    const std::vector<TPixel> seen = BackgroundPixels(Placed(width, height, {TScaling::Nearest, TFit::Cover}));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double scale = 2; // picture pixels per screen pixel
            const int px = int((x + 0.5) * scale), py = int(PictureHeight / 2.0 + (y + 0.5 - height / 2.0) * scale);
            ASSERT_EQ(seen[size_t(y * width + x)], Picture()[size_t(py * PictureWidth + px)]) << x << "," << y;
        }
}

struct TCellCase {
    const char* Name;
    int Cell;
};

void PrintTo(const TCellCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ScaledDropFrames : public testing::TestWithParam<TCellCase> {};

TEST_P(ScaledDropFrames, AreWithinALevelOfTheDefinitionWithTheSameOutline)
{
    const int cell = GetParam().Cell;
    const std::vector<TPixel> strip = MakeStrip();
    const std::vector<TPixel> scaled = ResampleKeyedStrip(StripView(strip), StripKey, DropFramesPerStrip, cell);
    const TReferenceStrip reference = ReferenceKeyedStrip(StripView(strip), StripKey, DropFramesPerStrip, cell);
    ASSERT_EQ(scaled.size(), reference.Pixels.size());
    size_t opaque = 0;
    for (size_t i = 0; i < scaled.size(); ++i) {
        if (reference.Near[i])
            continue;
        const size_t x = i % size_t(DropFramesPerStrip * cell), y = i / size_t(DropFramesPerStrip * cell);
        ASSERT_EQ(scaled[i] == StripKey, reference.Pixels[i] == StripKey) << "the outline at " << x << "," << y;
        ASSERT_TRUE(WithinALevel(scaled[i], reference.Pixels[i]))
            << "at " << x << "," << y << ": " << std::hex << scaled[i] << ", not " << reference.Pixels[i];
        opaque += scaled[i] != StripKey;
    }
    EXPECT_GT(opaque, size_t(0));
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScaledDropFrames,
                         testing::Values(TCellCase{"ratio_1_25", 80}, TCellCase{"ratio_1_5", 96},
                                         TCellCase{"ratio_2", 128}, TCellCase{"ratio_3", 192},
                                         TCellCase{"ratio_0_75", 48}, TCellCase{"ratio_0_5", 32}),
                         [](const testing::TestParamInfo<TCellCase>& info) { return info.param.Name; });

TEST(ScaledDropFrames, AtTheirOwnSizeAreTheStripsPixels)
{
    const std::vector<TPixel> strip = MakeStrip();
    EXPECT_TRUE(ResampleKeyedStrip(StripView(strip), StripKey, DropFramesPerStrip, DropFrameSize) == strip);
}

} // namespace
