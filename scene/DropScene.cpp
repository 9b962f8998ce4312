#include "scene/DropScene.h"

#include "scene/MonitorLayout.h"

TDropScene::TDropScene(TConstPixelView picture, const std::array<TConstPixelView, SpriteKindCount>& strips,
                       const std::array<int32_t, SpriteKindCount>& counts, uint32_t seed)
    : FPicture(picture)
{
    for (size_t k = 0; k < FKinds.size(); ++k) {
        const TConstPixelView strip = strips[k];
        const TPixel key = strip.Width > 0 && strip.Height > 0 ? strip.Row(0)[0] : 0;
        FKinds[k] = {FramesOfStrip(strip, key), FSlots[k], counts[k]};
    }
    FRandom.Seed(seed);
}

void TDropScene::Resize(std::span<const TPixelRect> monitors, int originX, int originY, TPixelView frame)
{
    // Maps, not a copy: the frame is the only screen-sized memory.
    FBackground = TPlacedBackground(FPicture, monitors, originX, originY, frame.Width, frame.Height);
    for (auto& slots : FSlots)
        SeedDrops(FRandom, slots, frame.Width, frame.Height);
    FComposer.Start(FBackground, frame);
}

void TDropScene::Resize(TPixelView frame)
{
    const TPixelRect screen{0, 0, frame.Width, frame.Height};
    Resize(std::span(&screen, 1), 0, 0, frame);
}

std::span<const TPixelRect> TDropScene::Tick(TPixelView frame)
{
    return FComposer.Tick(frame, FKinds, FRandom);
}
