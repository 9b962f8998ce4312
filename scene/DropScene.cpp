#include "scene/DropScene.h"

#include <algorithm>

#include "scene/MonitorLayout.h"
#include "scene/Resample.h"

namespace {

TPixel KeyOf(TConstPixelView strip)
{
    return strip.Width > 0 && strip.Height > 0 ? strip.Row(0)[0] : 0;
}

} // namespace

TDropScene::TDropScene(TConstPixelView picture, const std::array<TConstPixelView, SpriteKindCount>& strips,
                       const std::array<int32_t, SpriteKindCount>& counts, uint32_t seed, TPicturePlacing placing)
    : FPicture(picture), FPlacing(placing), FStrips(strips)
{
    for (size_t k = 0; k < FKinds.size(); ++k)
        FKinds[k] = {FramesOfStrip(strips[k], KeyOf(strips[k])), FSlots[k], counts[k]};
    FRandom.Seed(seed);
}

void TDropScene::Place(std::span<const TPixelRect> monitors, int originX, int originY, TPixelView frame, int cell)
{
    cell = std::clamp(cell, 1, MaxDropCell);
    for (size_t k = 0; k < FKinds.size(); ++k) {
        if (FKinds[k].Sprites.Size == cell)
            continue;
        // Scaled once for each cell; the strip's own frames at their own size.
        const TPixel key = KeyOf(FStrips[k]);
        if (cell == DropFrameSize) {
            FScaledStrips[k] = {};
            FKinds[k].Sprites = FramesOfStrip(FStrips[k], key);
            continue;
        }
        FScaledStrips[k] = ResampleKeyedStrip(FStrips[k], key, DropFramesPerStrip, cell);
        const TConstPixelView scaled(FScaledStrips[k].data(), DropFramesPerStrip * cell, cell,
                                     DropFramesPerStrip * cell);
        FKinds[k].Sprites = FramesOfStrip(scaled, key, cell);
    }
    // Maps, not a copy: the frame is the only screen-sized memory.
    FBackground = TPlacedBackground(FPicture, monitors, originX, originY, frame.Width, frame.Height, FPlacing);
    for (auto& slots : FSlots)
        SeedDrops(FRandom, slots, DropSpaceSize(frame.Width, cell), DropSpaceSize(frame.Height, cell));
    FComposer.Start(FBackground, frame);
}

void TDropScene::Resize(std::span<const TPixelRect> monitors, int originX, int originY, TPixelView frame)
{
    Place(monitors, originX, originY, frame, DropFrameSize);
}

void TDropScene::Resize(TPixelView frame, int cell)
{
    const TPixelRect screen{0, 0, frame.Width, frame.Height};
    Place(std::span(&screen, 1), 0, 0, frame, cell);
}

std::span<const TPixelRect> TDropScene::Tick(TPixelView frame)
{
    return FComposer.Tick(frame, FKinds, FRandom);
}
