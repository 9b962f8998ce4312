// The tick that restores and redraws only the cells it must: after every tick
// of long runs from fixed seeds, the frame is pixel for pixel the full
// composition (the background, then every active drop in slot order), the
// drops moved exactly as the move rule says, and every cell that was or is
// drawn lies inside a reported rectangle.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "FullComposition.h"
#include "PlacedBackground.h"
#include "SpriteStrip.h"
#include "saver/Composition.h"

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

bool Contains(const TPixelRect& outer, const TPixelRect& inner)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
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
    std::vector<TPixelRect> drawnBefore; // the cells of the previous tick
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
        std::vector<TPixelRect> drawn;
        for (int s = 0; s < active; ++s)
            drawn.push_back(DropCell(before[size_t(s)], width, height));
        for (const std::vector<TPixelRect>* cells : {&drawnBefore, &drawn})
            for (const TPixelRect& cell : *cells) {
                if (cell.Empty())
                    continue;
                bool covered = false;
                for (const TPixelRect& r : changed)
                    covered = covered || Contains(r, cell);
                ASSERT_TRUE(covered) << "a cell drawn before or now is not reported after tick " << tick;
            }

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
        drawnBefore = drawn;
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

TEST(Tick, AFallingDropReportsOneRectangleAndARespawnTwo)
{
    const int width = 200, height = 150;
    std::vector<TPixel> background(size_t(width * height), 0x00FF00), frame(background.size());
    const TConstPixelView backgroundView(background.data(), width, height, width);
    const TPixelView frameView{frame.data(), width, height, width};
    const std::vector<TPixel> strip = MakeStrip();
    std::array<TDrop, MaxDrops> slots{};
    slots[0] = {20, 30, 10, 0};
    TDropKind kind{FramesOfStrip(StripView(strip), StripKey), slots, 1};
    TRandom random;
    random.Seed(1);
    TDropComposer composer;
    const TPlacedBackground placed = WholeBackground(backgroundView);
    composer.Start(placed, frameView);

    auto changed = composer.Tick(frameView, std::span(&kind, 1), random);
    EXPECT_EQ(std::vector<TPixelRect>(changed.begin(), changed.end()), (std::vector<TPixelRect>{{20, 30, 84, 94}}));
    changed = composer.Tick(frameView, std::span(&kind, 1), random);
    EXPECT_EQ(std::vector<TPixelRect>(changed.begin(), changed.end()), (std::vector<TPixelRect>{{20, 30, 84, 104}}));

    slots[0].Y = 145; // drawn at 145, then past the bottom: a new place
    composer.Tick(frameView, std::span(&kind, 1), random);
    const TDrop respawned = slots[0];
    changed = composer.Tick(frameView, std::span(&kind, 1), random);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0], (TPixelRect{20, 145, 84, 150}));
    EXPECT_EQ(changed[1], DropCell(respawned, width, height));
}

} // namespace
