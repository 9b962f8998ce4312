// The scene that every front shows: placed on several monitor layouts, every
// frame is the full composition of the drops that the one generator seeded
// and moved, also across a change of layout in the middle of a run.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "FullComposition.h"
#include "PlacedBackground.h"
#include "SpriteStrip.h"
#include "scene/DropScene.h"
#include "scene/Resample.h"

namespace {

constexpr int PictureWidth = 64, PictureHeight = 48;
constexpr uint32_t Seed = 20240611;

std::vector<TPixel> MakePicture()
{
    std::vector<TPixel> picture(size_t(PictureWidth) * PictureHeight);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            picture[size_t(y * PictureWidth + x)] = 0x800000 | TPixel(y << 8 | x);
    return picture;
}

struct TLayout {
    const char* Name;
    std::vector<TPixelRect> Monitors;    // screen pixels
    int OriginX, OriginY, Width, Height; // the frame's place and size among them
};

void PrintTo(const TLayout& layout, std::ostream* os)
{
    *os << layout.Name;
}

// Each monitor shows the whole picture scaled to it by the nearest-pixel
// rule; where no monitor is, black.
std::vector<TPixel> ExpectedBackground(const std::vector<TPixel>& picture, const TLayout& layout)
{
    std::vector<TPixel> background(size_t(layout.Width) * size_t(layout.Height), 0);
    for (int y = 0; y < layout.Height; ++y)
        for (int x = 0; x < layout.Width; ++x)
            for (const TPixelRect& m : layout.Monitors) {
                const int sx = x + layout.OriginX, sy = y + layout.OriginY;
                if (sx < m.Left || sx >= m.Right || sy < m.Top || sy >= m.Bottom)
                    continue;
                const int px = NearestSource(sx - m.Left, m.Width(), PictureWidth);
                const int py = NearestSource(sy - m.Top, m.Height(), PictureHeight);
                background[size_t(y) * size_t(layout.Width) + size_t(x)] = picture[size_t(py * PictureWidth + px)];
            }
    return background;
}

const TLayout layouts[] = {
    {"one_window", {{0, 0, 320, 240}}, 0, 0, 320, 240},
    {"two_side_by_side", {{0, 0, 300, 200}, {300, 0, 460, 120}}, 0, 0, 460, 200},
    {"stacked_above_the_primary", {{0, 0, 200, 150}, {-40, -100, 260, 0}}, -40, -100, 300, 250},
    {"smaller_than_a_cell", {{0, 0, 40, 30}}, 0, 0, 40, 30},
};

std::string Differences(const std::vector<TPixel>& seen, const std::vector<TPixel>& expected)
{
    if (seen.size() != expected.size())
        return "sizes " + std::to_string(seen.size()) + " and " + std::to_string(expected.size());
    size_t count = 0;
    for (size_t i = 0; i < seen.size(); ++i)
        count += seen[i] != expected[i];
    return count ? std::to_string(count) + " pixels differ" : "";
}

// The scene and, beside it, the same run replayed from the portable rules.
class TSceneRun {
public:
    explicit TSceneRun(int32_t count)
        : FCount(count), FScene(TConstPixelView(FPicture.data(), PictureWidth, PictureHeight, PictureWidth),
                                {StripView(FStrip)}, {count}, Seed)
    {
        FReplay.Seed(Seed);
    }

    // The first frame: the background placed on the layout, the drops seeded.
    void Resize(const TLayout& layout)
    {
        FLayout = layout;
        FFrame.assign(size_t(layout.Width) * size_t(layout.Height), 0x123456);
        FScene.Resize(layout.Monitors, layout.OriginX, layout.OriginY, Frame());
        SeedDrops(FReplay, FSlots, layout.Width, layout.Height);
        const std::vector<TPixel> background = ExpectedBackground(FPicture, layout);
        EXPECT_EQ(Differences(FFrame, background), "") << layout.Name << ": the first frame";
        EXPECT_EQ(Differences(BackgroundPixels(FScene.Background()), background), "")
            << layout.Name << ": the background";
        ExpectSlots("after the resize");
    }

    void Ticks(int ticks)
    {
        const int active = ActiveDrops(FCount, FLayout.Width, FLayout.Height);
        const std::vector<TPixel> background = ExpectedBackground(FPicture, FLayout);
        const TConstPixelView backgroundView(background.data(), FLayout.Width, FLayout.Height, FLayout.Width);
        for (int t = 0; t < ticks; ++t) {
            const std::array<TDrop, MaxDrops> before = FSlots;
            FScene.Tick(Frame());
            for (int s = 0; s < active; ++s)
                MoveDrop(FSlots[size_t(s)], FReplay, FLayout.Width, FLayout.Height);
            ASSERT_EQ(Differences(FFrame, FullComposition(backgroundView, StripView(FStrip), StripKey, before, active)),
                      "")
                << FLayout.Name << ": the frame after tick " << t;
            ExpectSlots("after tick " + std::to_string(t));
        }
    }

private:
    TPixelView Frame() { return TPixelView{FFrame.data(), FLayout.Width, FLayout.Height, FLayout.Width}; }
    void ExpectSlots(const std::string& when)
    {
        for (int s = 0; s < MaxDrops; ++s) {
            const TDrop& d = FScene.Drop(0, s);
            const TDrop& e = FSlots[size_t(s)];
            ASSERT_TRUE(d.X == e.X && d.Y == e.Y && d.Speed == e.Speed && d.Frame == e.Frame)
                << FLayout.Name << ": slot " << s << " " << when;
        }
    }

    const std::vector<TPixel> FPicture = MakePicture();
    const std::vector<TPixel> FStrip = MakeStrip();
    const int32_t FCount;
    TDropScene FScene;
    TRandom FReplay;
    std::array<TDrop, MaxDrops> FSlots{};
    TLayout FLayout;
    std::vector<TPixel> FFrame;
};

class DropScene : public testing::TestWithParam<TLayout> {};

TEST_P(DropScene, EveryTickIsTheFullCompositionOnTheLayout)
{
    TSceneRun run(32);
    run.Resize(GetParam());
    run.Ticks(60);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DropScene, testing::ValuesIn(layouts),
                         [](const testing::TestParamInfo<TLayout>& info) { return info.param.Name; });

TEST(DropSceneResize, InTheMiddleOfARunPlacesAnewAndReseedsFromTheSameGenerator)
{
    TSceneRun run(4);
    run.Resize(layouts[0]);
    run.Ticks(25);
    run.Resize(layouts[1]);
    run.Ticks(25);
    run.Resize(layouts[2]);
    run.Ticks(5);
}

// A frame of more pixels than the drops' (the page at a device pixel ratio):
// the drops seed and move in their own space, are drawn at their places
// scaled to the frame from frames scaled to the cell, and each tick is still
// the full composition.
class DropSceneCell : public testing::TestWithParam<int> {};

TEST_P(DropSceneCell, EveryTickIsTheFullCompositionOfTheScaledDrops)
{
    const int cell = GetParam(), width = 300, height = 200;
    const std::vector<TPixel> picture = MakePicture(), strip = MakeStrip();
    TDropScene scene(TConstPixelView(picture.data(), PictureWidth, PictureHeight, PictureWidth), {StripView(strip)},
                     {32}, Seed);
    std::vector<TPixel> frame(size_t(width) * height);
    const TPixelView frameView{frame.data(), width, height, width};
    scene.Resize(frameView, cell);
    ASSERT_EQ(scene.Frames(0).Size, cell);

    const int spaceWidth = DropSpace(width, cell), spaceHeight = DropSpace(height, cell);
    TRandom replay;
    replay.Seed(Seed);
    std::array<TDrop, MaxDrops> slots{};
    SeedDrops(replay, slots, spaceWidth, spaceHeight);
    const std::vector<TPixel> scaled = ResampleKeyedStrip(StripView(strip), StripKey, DropFramesPerStrip, cell);
    const TConstPixelView scaledView(scaled.data(), DropFramesPerStrip * cell, cell, DropFramesPerStrip * cell);
    const std::vector<TPixel> background =
        ExpectedBackground(picture, {"", {{0, 0, width, height}}, 0, 0, width, height});
    const TConstPixelView backgroundView(background.data(), width, height, width);
    const int active = ActiveDrops(32, spaceWidth, spaceHeight);
    for (int t = 0; t < 40; ++t) {
        const std::array<TDrop, MaxDrops> before = slots;
        scene.Tick(frameView);
        for (int s = 0; s < active; ++s)
            MoveDrop(slots[size_t(s)], replay, spaceWidth, spaceHeight);
        ASSERT_EQ(Differences(frame, FullComposition(backgroundView, scaledView, StripKey, before, active, cell)), "")
            << "cell " << cell << ": the frame after tick " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, DropSceneCell, testing::Values(48, 80, 96, 128),
                         [](const testing::TestParamInfo<int>& info) { return "cell_" + std::to_string(info.param); });

} // namespace
