#include "Drops.h"

#include <algorithm>

namespace {

bool HasArea(int width, int height)
{
    return width > 0 && height > 0;
}

} // namespace

void SeedDrops(TRandom& random, std::span<TDrop, MaxDrops> slots, int width, int height)
{
    if (!HasArea(width, height)) {
        std::fill(slots.begin(), slots.end(), TDrop{});
        return;
    }
    for (TDrop& drop : slots) {
        drop.X = random.Next() % width - DropMarginX;
        drop.Y = random.Next() % height - DropSeedMarginY;
        drop.Speed = DropSpeed;
        drop.Frame = 0;
    }
}

void MoveDrop(TDrop& drop, TRandom& random, int width, int height)
{
    if (!HasArea(width, height))
        return;
    const int32_t lastFrame = DropFramesPerStrip - 1;
    drop.Frame = drop.Frame < lastFrame ? drop.Frame + 1 : lastFrame;
    // Summed in 64 bits: a Y past the largest 32-bit value is below any window
    // and respawns, rather than overflowing.
    const int64_t y = int64_t(drop.Y) + drop.Speed;
    if (y > height) {
        drop.X = random.Next() % width - DropMarginX;
        drop.Y = random.Next() % height - DropRespawnMarginY;
        drop.Frame = 0;
        drop.Speed = DropSpeed;
    } else {
        drop.Y = static_cast<int32_t>(y);
    }
}

int ActiveDrops(int32_t count, int width, int height)
{
    if (!HasArea(width, height) || count <= 0)
        return 0;
    return std::min<int32_t>(count, MaxDrops);
}

int DropSpaceSize(int framePixels, int cell)
{
    if (cell == DropFrameSize || cell <= 0 || framePixels <= 0)
        return framePixels;
    return int((2 * int64_t(framePixels) * DropFrameSize + cell) / (2 * int64_t(cell)));
}

int32_t DropToFrame(int32_t place, int cell)
{
    if (cell == DropFrameSize || cell <= 0)
        return place;
    // Rounded to the nearest, halves up, for places left of or above the frame too.
    const int64_t twice = 2 * int64_t(place) * cell + DropFrameSize;
    const int64_t q = twice / (2 * DropFrameSize);
    return int32_t(q * (2 * DropFrameSize) > twice ? q - 1 : q);
}
