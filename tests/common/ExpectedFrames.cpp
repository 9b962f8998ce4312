#include "ExpectedFrames.h"

#include <span>

#include "FullComposition.h"
#include "PlacedBackground.h"
#include "scene/Drops.h"
#include "scene/MonitorLayout.h"
#include "scene/Random.h"

TExpectedFrames::TExpectedFrames() : FPictures(DecodeEmbeddedPictures()) {}

std::vector<TPixel> TExpectedFrames::After(uint32_t seed, int count, const std::vector<std::array<int, 2>>& sizes,
                                           int ticks) const
{
    TRandom random;
    random.Seed(seed);
    std::array<TDrop, MaxDrops> slots{};
    std::vector<TPixel> frame;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int width = sizes[i][0], height = sizes[i][1];
        const int active = ActiveDrops(count, width, height);
        SeedDrops(random, slots, width, height);
        for (int t = 0; t < ticks - 1; ++t)
            for (int s = 0; s < active; ++s)
                MoveDrop(slots[size_t(s)], random, width, height);
        if (i + 1 < sizes.size()) {
            for (int s = 0; s < active; ++s)
                MoveDrop(slots[size_t(s)], random, width, height);
            continue;
        }
        std::vector<TPixel> background(size_t(width) * size_t(height), 0);
        const TPixelRect screen{0, 0, width, height};
        PlaceBackground(FPictures.Background.View(), std::span(&screen, 1), 0, 0,
                        TPixelView{background.data(), width, height, width});
        const TConstPixelView strip = FPictures.SweatStrip.View();
        frame = FullComposition(TConstPixelView(background.data(), width, height, width), strip, strip.Row(0)[0], slots,
                                active);
    }
    return frame;
}
