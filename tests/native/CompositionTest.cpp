// The tick that restores and redraws only the pixels it must: after every
// tick of long runs from fixed seeds, the frame is pixel for pixel the full
// composition (the background, then every active drop in slot order), the
// drops moved exactly as the move rule says, and every pixel that differs
// from the frame before lies inside a reported rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "FullComposition.h"
#include "PlacedBackground.h"
#include "SpriteStrip.h"
#include "scene/Composition.h"

namespace {

struct TSizeCase {
    int Width, Height;
    int Ticks;
};

struct TRunCase {
    TSizeCase Size;
    int32_t Count;
};

void PrintTo(const TRunCase& c, std::ostream* os)
{
    *os << c.Size.Width << "x" << c.Size.Height << ", " << c.Count << " drops";
}

bool Meet(const TPixelRect& a, const TPixelRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// What the runs went through, so that the cases are known to have shown it.
struct TSeen {
    int Respawns = 0, Overlaps = 0, Left = 0, Top = 0, Right = 0, Bottom = 0;
};
TSeen seen;
int runs = 0;
std::vector<TRunCase> RunCases();

class TickRun : public testing::TestWithParam<TRunCase> {};

TEST_P(TickRun, EveryFrameIsTheFullCompositionAndEveryChangeIsReported)
{
    const auto [size, count] = GetParam();
    const int width = size.Width, height = size.Height;
    std::vector<TPixel> background(size_t(width) * size_t(height));
    for (size_t i = 0; i < background.size(); ++i)
        background[i] = TPixel(i * 2654435761u) & 0xFFFFFF;
    const std::vector<TPixel> strip = MakeStrip();
    std::vector<TPixel> frame(background.size(), 0x123456), expected;
    const TConstPixelView backgroundView(background.data(), width, height, width);
    const TPixelView frameView{frame.data(), width, height, width};

    TRandom random;
    random.Seed(uint32_t(width * 7919 + height * 104729 + count));
    std::array<TDrop, MaxDrops> slots;
    SeedDrops(random, slots, width, height);
    TDropKind kind{FramesOfStrip(StripView(strip), StripKey), slots, count};
    const int active = ActiveDrops(count, width, height);

    TDropComposer composer;
    const TPlacedBackground placed = WholeBackground(backgroundView);
    composer.Start(placed, frameView);
    ASSERT_EQ(frame, background);
    std::vector<TPixel> previous = background;   // the frame before the tick
    std::vector<uint8_t> reported(frame.size()); // inside a rectangle that the tick reported
    for (int tick = 0; tick < size.Ticks; ++tick) {
        const std::array<TDrop, MaxDrops> before = slots;
        TRandom mover = random;
        const std::span<const TPixelRect> changed = composer.Tick(frameView, std::span(&kind, 1), random);

        FullComposition(backgroundView, StripView(strip), StripKey, before, active, expected);
        ASSERT_TRUE(std::memcmp(frame.data(), expected.data(), frame.size() * sizeof(TPixel)) == 0)
            << "the frame differs from the full composition after tick " << tick;

        // The same draws in the same order as the move rule alone takes them.
        std::array<TDrop, MaxDrops> moved = before;
        for (int s = 0; s < active; ++s)
            MoveDrop(moved[size_t(s)], mover, width, height);
        for (int s = 0; s < MaxDrops; ++s)
            ASSERT_TRUE(std::memcmp(&moved[size_t(s)], &slots[size_t(s)], sizeof(TDrop)) == 0)
                << "slot " << s << " after tick " << tick;
        ASSERT_EQ(mover.Next(), random.Next()) << "the generator after tick " << tick;

        for (const TPixelRect& r : changed)
            ASSERT_TRUE(!r.Empty() && r.Left >= 0 && r.Top >= 0 && r.Right <= width && r.Bottom <= height)
                << "a reported rectangle outside the frame after tick " << tick;
        // With the reported rectangles copied over, the frame before must be the frame now.
        for (const TPixelRect& r : changed)
            for (int y = r.Top; y < r.Bottom; ++y)
                std::copy_n(frame.begin() + ptrdiff_t(y) * width + r.Left, r.Width(),
                            previous.begin() + ptrdiff_t(y) * width + r.Left);
        if (std::memcmp(frame.data(), previous.data(), frame.size() * sizeof(TPixel)) != 0) {
            const ptrdiff_t i = std::mismatch(frame.begin(), frame.end(), previous.begin()).first - frame.begin();
            FAIL() << "pixel " << i % width << "," << i / width << " changed unreported in tick " << tick;
        }

        std::vector<TPixelRect> drawn;
        for (int s = 0; s < active; ++s)
            drawn.push_back(DropCell(before[size_t(s)], width, height));

        for (int s = 0; s < active; ++s) {
            const TDrop& d = before[size_t(s)];
            seen.Respawns += slots[size_t(s)].Y < d.Y;
            seen.Left += d.X < 0;
            seen.Top += d.Y < 0;
            seen.Right += d.X + DropFrameSize > width && d.X < width;
            seen.Bottom += d.Y + DropFrameSize > height && d.Y < height;
            for (int t = s + 1; t < active; ++t)
                seen.Overlaps += Meet(drawn[size_t(s)], drawn[size_t(t)]);
        }
    }
    ++runs;
}

std::vector<TRunCase> RunCases()
{
    const TSizeCase sizes[] = {{1, 1, 1000}, {63, 63, 1000}, {152, 112, 1000}, {1024, 768, 1000}, {3840, 2160, 120}};
    std::vector<TRunCase> cases;
    for (const TSizeCase& size : sizes)
        for (int32_t count : {0, 1, 4, 32, 40})
            cases.push_back({size, count});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SizesAndCounts, TickRun, testing::ValuesIn(RunCases()),
                         [](const testing::TestParamInfo<TRunCase>& info) {
                             const TRunCase& c = info.param;
                             return std::to_string(c.Size.Width) + "x" + std::to_string(c.Size.Height) + "_" +
                                    std::to_string(c.Count) + "drops";
                         });

// Once every run has been through, they must between them have shown
// respawns, overlapping drops and drops cut by each edge.
class TCoverageCheck : public testing::Environment {
public:
    void TearDown() override
    {
        if (runs < int(RunCases().size()))
            return; // a filtered run
        EXPECT_GT(seen.Respawns, 0);
        EXPECT_GT(seen.Overlaps, 0);
        EXPECT_GT(seen.Left, 0);
        EXPECT_GT(seen.Top, 0);
        EXPECT_GT(seen.Right, 0);
        EXPECT_GT(seen.Bottom, 0);
    }
};
testing::Environment* const coverageCheck = testing::AddGlobalTestEnvironment(new TCoverageCheck);

// The test strip's disc and ring in frame f: radius 8 + 4 f and two more.
TPixelRect DrawnPart(int f)
{
    const int r = 8 + 4 * f;
    return {31 - r, 31 - r, 34 + r, 34 + r};
}

TPixelRect At(const TPixelRect& r, int x, int y)
{
    return {r.Left + x, r.Top + y, r.Right + x, r.Bottom + y};
}

TEST(Tick, AFallingDropReportsWhatItsSpritesCoverAsOneRectangleAndARespawnAsTwo)
{
    const int width = 200, height = 150;
    std::vector<TPixel> background(size_t(width * height), 0x00FF00), frame(background.size());
    const TConstPixelView backgroundView(background.data(), width, height, width);
    const TPixelView frameView{frame.data(), width, height, width};
    const std::vector<TPixel> strip = MakeStrip();
    std::array<TDrop, MaxDrops> slots{};
    slots[0] = {20, 30, 10, 0};
    TDropKind kind{FramesOfStrip(StripView(strip), StripKey), slots, 1};
    for (int f = 0; f < DropFramesPerStrip; ++f)
        ASSERT_EQ(kind.Sprites.Drawn[f], DrawnPart(f)) << "frame " << f;
    TRandom random;
    random.Seed(1);
    TDropComposer composer;
    const TPlacedBackground placed = WholeBackground(backgroundView);
    composer.Start(placed, frameView);

    auto changed = composer.Tick(frameView, std::span(&kind, 1), random);
    EXPECT_EQ(std::vector<TPixelRect>(changed.begin(), changed.end()),
              (std::vector<TPixelRect>{At(DrawnPart(0), 20, 30)}));
    changed = composer.Tick(frameView, std::span(&kind, 1), random); // frame 1, 10 lower: the bounds of both
    EXPECT_EQ(std::vector<TPixelRect>(changed.begin(), changed.end()),
              (std::vector<TPixelRect>{{20 + 19, 30 + 23, 20 + 46, 40 + 46}}));

    slots[0].Y = 125, slots[0].Speed = 30; // drawn at 125 in frame 2, cut by the bottom, then a new place
    composer.Tick(frameView, std::span(&kind, 1), random);
    const TDrop respawned = slots[0];
    ASSERT_EQ(respawned.Frame, 0);
    changed = composer.Tick(frameView, std::span(&kind, 1), random);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0], (TPixelRect{20 + 15, 125 + 15, 20 + 50, 150}));
    EXPECT_EQ(changed[1], DropPart(respawned, DrawnPart(0), width, height));
}

// Kinds are drawn one after another, each in slot order, however many there are.
TEST(Tick, KindsOverKindsAreTheFullCompositionOfOneOverTheOther)
{
    const int width = 320, height = 240;
    std::vector<TPixel> background(size_t(width * height));
    for (size_t i = 0; i < background.size(); ++i)
        background[i] = TPixel(i * 2654435761u) & 0xFFFFFF;
    std::vector<TPixel> frame(background.size());
    const TConstPixelView backgroundView(background.data(), width, height, width);
    const TPixelView frameView{frame.data(), width, height, width};
    const std::vector<TPixel> strip = MakeStrip();
    TRandom random;
    random.Seed(7);
    std::array<std::array<TDrop, MaxDrops>, 3> slots;
    std::vector<TDropKind> kinds;
    for (auto& kindSlots : slots) {
        SeedDrops(random, kindSlots, width, height);
        kinds.push_back({FramesOfStrip(StripView(strip), StripKey), kindSlots, MaxDrops});
    }
    const int active = ActiveDrops(MaxDrops, width, height);
    ASSERT_GT(active, 0);
    TDropComposer composer;
    const TPlacedBackground placed = WholeBackground(backgroundView);
    composer.Start(placed, frameView);
    std::vector<TPixel> expected, under;
    for (int tick = 0; tick < 60; ++tick) {
        const auto before = slots;
        composer.Tick(frameView, kinds, random);
        expected = background;
        for (const auto& kindSlots : before) {
            under.swap(expected);
            FullComposition(TConstPixelView(under.data(), width, height, width), StripView(strip), StripKey, kindSlots,
                            active, expected);
        }
        ASSERT_TRUE(std::memcmp(frame.data(), expected.data(), frame.size() * sizeof(TPixel)) == 0)
            << "the frame differs from the kinds composed in turn after tick " << tick;
    }
}

} // namespace
