// The sweat drops: our random generator, seeding, the move of one tick, the
// active count, and one frame composed in memory by the saver window's tick.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "PlacedBackground.h"
#include "SpriteStrip.h"
#include "scene/Composition.h"
#include "scene/Drops.h"

namespace {

// Every expected number below was worked out once from the generator's
// definition, not from this code, with:
//   python3 -c "s=SEED
//   for _ in range(N): s=(s*22695477+1)&0xFFFFFFFF; print((s>>16)&0x7FFF)"
// (the first value printed is the one Seed throws away); positions from those
// draws as draw % width - 32, then draw % height - 32 (- 64 at a respawn).

TEST(Random, DrawsFollowTheDefinitionAndSeedDiscardsOneDraw)
{
    struct TCase {
        uint32_t Seed;
        std::array<int, 3> Draws;
    } cases[] = {
        {0, {346, 130, 10982}},  // 0 is discarded
        {1, {130, 10982, 1090}}, // 346 is discarded: Seed(0)'s sequence one draw on
        {7, {31604, 10557, 7276}},
        {0xFFFFFFFFu, {561, 22046, 20874}}, // states 0x8231F73D, 0x561EC5A2, 0x518A468B: bit 31 never shows
    };
    for (const TCase& c : cases) {
        TRandom random;
        random.Seed(c.Seed);
        for (size_t i = 0; i < c.Draws.size(); ++i)
            EXPECT_EQ(random.Next(), c.Draws[i]) << "seed " << c.Seed << ", draw " << i;
    }
    TRandom unseeded;
    EXPECT_EQ(unseeded.Next(), 346) << "an unseeded generator is as if seeded with 0";
}

TEST(Drops, SeedingFillsEverySlotFromTheGeneratorInOrder)
{
    const int checkedSlots[] = {0, 1, 2, 3, MaxDrops - 1};
    struct TCase {
        uint32_t Seed;
        int Width, Height;
        TDrop Expected[5]; // at checkedSlots
        int NextDraw;      // the 65th draw after Seed: seeding took exactly 64
    } cases[] = {
        {1,
         1024,
         768,
         {{98, 198, 10, 0}, {34, 104, 10, 0}, {941, 667, 10, 0}, {239, 644, 10, 0}, {669, 302, 10, 0}},
         7878},
        {1700000000,
         152,
         112,
         {{-11, 77, 10, 0}, {53, 50, 10, 0}, {-27, 1, 10, 0}, {-18, 44, 10, 0}, {73, -29, 10, 0}},
         29949},
    };
    for (const TCase& c : cases) {
        TRandom random;
        random.Seed(c.Seed);
        std::array<TDrop, MaxDrops> slots{};
        SeedDrops(random, slots, c.Width, c.Height);
        for (size_t i = 0; i < std::size(checkedSlots); ++i) {
            const TDrop& got = slots[size_t(checkedSlots[i])];
            const TDrop& expected = c.Expected[i];
            EXPECT_TRUE(got.X == expected.X && got.Y == expected.Y && got.Speed == expected.Speed &&
                        got.Frame == expected.Frame)
                << "seed " << c.Seed << " slot " << checkedSlots[i] << ": " << got.X << "," << got.Y << " speed "
                << got.Speed << " frame " << got.Frame;
        }
        for (const TDrop& drop : slots) {
            EXPECT_TRUE(drop.X >= -32 && drop.X <= c.Width - 33 && drop.Y >= -32 && drop.Y <= c.Height - 33)
                << drop.X << "," << drop.Y;
        }
        EXPECT_EQ(random.Next(), c.NextDraw) << "seed " << c.Seed;
    }
}

TEST(Drops, SeededDropBeadsUpInSixFramesAndHoldsTheLast)
{
    TRandom random;
    random.Seed(1);
    std::array<TDrop, MaxDrops> slots{};
    SeedDrops(random, slots, 1024, 768);
    TDrop drop = slots[0]; // Y 198: eight ticks stay well inside 768
    const int32_t firstY = drop.Y;
    const int32_t shown[] = {0, 1, 2, 3, 4, 5, 5, 5};
    for (int tick = 0; tick < 8; ++tick) {
        EXPECT_EQ(drop.Frame, shown[tick]) << "tick " << tick;
        EXPECT_EQ(drop.Y, firstY + 10 * tick) << "tick " << tick;
        MoveDrop(drop, random, 1024, 768);
    }
    EXPECT_EQ(drop.X, 98);
    EXPECT_EQ(random.Next(), 7878) << "no respawn, so no draw was taken";
}

TEST(Drops, RespawnOnlyWhenTheNewYIsStrictlyBelowTheHeight)
{
    const int width = 1000, height = 700;
    TRandom random;
    random.Seed(7); // next draws 31604, 10557, 7276
    TDrop drop{400, height - 10, 10, 5};

    MoveDrop(drop, random, width, height); // Y becomes exactly 700: drawn once more
    EXPECT_EQ(drop.X, 400);
    EXPECT_EQ(drop.Y, height);
    EXPECT_EQ(drop.Frame, 5);

    drop.Speed = 3;                        // shows that the respawn restores the speed
    drop.Frame = 2;                        // and restarts the frames
    MoveDrop(drop, random, width, height); // Y 703 > 700
    // X from the first draw, Y from the second: 31604 % 1000 - 32 and 10557 % 700 - 64
    // (the other order would give 525 and 40).
    EXPECT_EQ(drop.X, 572);
    EXPECT_EQ(drop.Y, -7);
    EXPECT_EQ(drop.Frame, 0);
    EXPECT_EQ(drop.Speed, 10);
    EXPECT_EQ(random.Next(), 7276) << "a respawn takes exactly two draws";
}

TEST(Drops, ActiveCountIsClampedToTheTableAndZeroWithoutAWindow)
{
    struct TCase {
        int32_t Count;
        int Width, Height;
        int Expected;
    } cases[] = {
        {0, 1024, 768, 0},   {-1, 1024, 768, 0},  {INT32_MIN, 1024, 768, 0},  {1, 1024, 768, 1}, {4, 152, 112, 4},
        {32, 1024, 768, 32}, {33, 1024, 768, 32}, {INT32_MAX, 1024, 768, 32}, {4, 0, 768, 0},    {4, 1024, 0, 0},
        {32, 0, 0, 0},       {4, -1, 768, 0},     {4, 1024, -768, 0},         {1, 1, 1, 1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ActiveDrops(c.Count, c.Width, c.Height), c.Expected)
            << "count " << c.Count << " in " << c.Width << "x" << c.Height;
}

TEST(Drops, AWindowWithoutAreaTakesNoDrawAndMovesNothing)
{
    const struct {
        int Width, Height;
    } sizes[] = {{0, 768}, {1024, 0}, {0, 0}, {-5, 768}, {1024, -1}};
    for (const auto& size : sizes) {
        TRandom random;
        random.Seed(7);
        std::array<TDrop, MaxDrops> slots;
        slots.fill({1, 2, 3, 4});
        SeedDrops(random, slots, size.Width, size.Height);
        for (const TDrop& drop : slots)
            ASSERT_TRUE(drop.X == 0 && drop.Y == 0 && drop.Speed == 0 && drop.Frame == 0)
                << size.Width << "x" << size.Height;
        TDrop drop{5, 50, 10, 2};
        MoveDrop(drop, random, size.Width, size.Height);
        EXPECT_TRUE(drop.X == 5 && drop.Y == 50 && drop.Speed == 10 && drop.Frame == 2);
        EXPECT_EQ(random.Next(), 31604) << "no draw taken in " << size.Width << "x" << size.Height;
    }
}

// One tick composed in memory by the tick that the saver window runs.
TEST(Drops, ComposedFrameShowsActiveDropsClippedWithKeyTransparentLaterSlotsOnTop)
{
    const int width = 100, height = 80;
    std::vector<TPixel> background(size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            background[size_t(y * width + x)] = 0xA00000 | TPixel(y << 8 | x);
    const std::vector<TPixel> strip = MakeStrip();
    const TPixel Key = StripKey;

    std::array<TDrop, MaxDrops> slots{};
    // Cut by the left and top edges, by the right (to widths of 23 and 39
    // columns: not whole runs of the masked draw), by the bottom, one over the
    // previous, and then two that must not be drawn (count 5).
    slots[0] = {-41, -20, 10, 0};
    slots[1] = {61, 5, 10, 3};
    slots[2] = {10, 50, 10, 5};
    slots[3] = {30, 10, 10, 1};
    slots[4] = {40, 20, 10, 4};
    slots[5] = {20, 20, 10, 2};
    slots[6] = {0, 0, 10, 0};
    const int32_t count = 5;
    const auto before = slots;

    std::vector<TPixel> frame(size_t(width * height), 0);
    const TPixelView frameView{frame.data(), width, height, width};
    TRandom random;
    random.Seed(7);
    const TConstPixelView backgroundView(background.data(), width, height, width);
    TDropKind kind{FramesOfStrip(StripView(strip), Key), slots, count};
    TDropComposer composer;
    const TPlacedBackground placed = WholeBackground(backgroundView);
    composer.Start(placed, frameView);
    composer.Tick(frameView, std::span(&kind, 1), random);

    // Each pixel: the last active drop whose cell covers it with a non-key
    // pixel, else the background.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            TPixel expected = background[size_t(y * width + x)];
            for (int s = 0; s < count; ++s) {
                const TDrop& d = before[size_t(s)];
                const int sx = x - d.X, sy = y - d.Y;
                if (sx < 0 || sy < 0 || sx >= DropFrameSize || sy >= DropFrameSize)
                    continue;
                const TPixel sprite = strip[size_t(sy * DropStripWidth + d.Frame * DropFrameSize + sx)];
                if (sprite != Key)
                    expected = sprite;
            }
            ASSERT_EQ(frame[size_t(y * width + x)], expected) << "at " << x << "," << y;
        }
    // The overlap really is decided by the order: slot 4 (frame 4) covers slot 3 at (66, 48).
    EXPECT_EQ(frame[size_t(48 * width + 66)], TPixel(0x050000 | (48 - 20) << 8 | (66 - 40)));

    for (int s = 0; s < MaxDrops; ++s) {
        const TDrop& was = before[size_t(s)];
        const TDrop& now = slots[size_t(s)];
        if (s < count) {
            EXPECT_EQ(now.Frame, was.Frame == 5 ? 5 : was.Frame + 1) << "slot " << s;
            EXPECT_EQ(now.Y, was.Y + 10) << "slot " << s; // none of them passes the bottom
            EXPECT_EQ(now.X, was.X) << "slot " << s;
        } else {
            EXPECT_TRUE(now.X == was.X && now.Y == was.Y && now.Frame == was.Frame) << "slot " << s;
        }
    }
}

} // namespace
