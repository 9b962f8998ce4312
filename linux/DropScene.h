#pragma once
// The drops on one window as the display mode drives them: the background
// scaled to the window, the slots, the generator and the composer of the
// portable core. The frame itself lives where the front shows it from.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "saver/Composition.h"
#include "saver/Drops.h"
#include "saver/Random.h"

class TDropScene {
public:
    // picture and frames must outlive the scene.
    TDropScene(TConstPixelView picture, const TDropKindFrames& frames, int count, uint32_t seed);

    // A window of a new size: the picture scaled to it by the nearest-pixel
    // rule, the drops reseeded for it, and the frame (width x height) made
    // the background.
    void Resize(TPixelView frame);

    // One tick on the frame that Resize or the previous tick left; the
    // rectangles that changed.
    std::span<const TPixelRect> Tick(TPixelView frame);

private:
    TConstPixelView FPicture;
    TDropKindFrames FFrames;
    int FCount;
    TRandom FRandom;
    std::vector<TPixel> FBackground;
    TConstPixelView FBackgroundView;
    std::array<TDrop, MaxDrops> FSlots{};
    TDropComposer FComposer;
};
