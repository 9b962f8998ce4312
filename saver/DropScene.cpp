#include "saver/DropScene.h"

#include "saver/MonitorLayout.h"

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
    // The old background goes before the new one is made: with the frame, no
    // more than two screens of memory at any time.
    FBackground.clear();
    FBackground.shrink_to_fit();
    FBackground.resize(size_t(frame.Width) * size_t(frame.Height));
    const TPixelView background{FBackground.data(), frame.Width, frame.Height, frame.Width};
    PlaceBackground(FPicture, monitors, originX, originY, background);
    FBackgroundView = background;
    for (auto& slots : FSlots)
        SeedDrops(FRandom, slots, frame.Width, frame.Height);
    FComposer.Start(FBackgroundView, frame);
}

void TDropScene::Resize(TPixelView frame)
{
    const TPixelRect screen{0, 0, frame.Width, frame.Height};
    Resize(std::span(&screen, 1), 0, 0, frame);
}

std::span<const TPixelRect> TDropScene::Tick(TPixelView frame)
{
    return FComposer.Tick(FBackgroundView, frame, FKinds, FRandom);
}
