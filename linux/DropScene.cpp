#include "linux/DropScene.h"

#include "saver/MonitorLayout.h"

TDropScene::TDropScene(TConstPixelView picture, const TDropKindFrames& frames, int count, uint32_t seed)
    : FPicture(picture), FFrames(frames), FCount(count)
{
    FRandom.Seed(seed);
}

void TDropScene::Resize(TPixelView frame)
{
    // One window is one screen: the whole picture fills it.
    const TPixelRect screen{0, 0, frame.Width, frame.Height};
    FBackground.assign(size_t(frame.Width) * size_t(frame.Height), 0);
    const TPixelView background{FBackground.data(), frame.Width, frame.Height, frame.Width};
    PlaceBackground(FPicture, std::span(&screen, 1), 0, 0, background);
    FBackgroundView = background;
    SeedDrops(FRandom, FSlots, frame.Width, frame.Height);
    FComposer.Start(FBackgroundView, frame);
}

std::span<const TPixelRect> TDropScene::Tick(TPixelView frame)
{
    TDropKind kinds[] = {{FFrames, FSlots, FCount}};
    return FComposer.Tick(FBackgroundView, frame, kinds, FRandom);
}
