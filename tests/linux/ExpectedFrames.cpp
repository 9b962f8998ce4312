#include "ExpectedFrames.h"

#include <span>

#include "saver/Drops.h"
#include "saver/MonitorLayout.h"
#include "saver/Random.h"

namespace {

TConstPixelView ViewOf(const TDecodedPicture& picture)
{
    return TConstPixelView(picture.Pixels.data(), picture.Width, picture.Height, picture.Width);
}

} // namespace

TExpectedFrames::TExpectedFrames()
    : FPictures(DecodeDisplayModePictures()),
      FFrames(FramesOfStrip(ViewOf(FPictures.SweatStrip), FPictures.SweatStrip.Pixels.at(0)))
{
}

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
        frame.assign(size_t(width) * size_t(height), 0);
        const TPixelView view{frame.data(), width, height, width};
        const TPixelRect screen{0, 0, width, height};
        PlaceBackground(ViewOf(FPictures.Background), std::span(&screen, 1), 0, 0, view);
        for (int s = 0; s < active; ++s) {
            const TDrop& d = slots[size_t(s)];
            DrawMasked(FFrames.Frames[d.Frame], FFrames.Key, view, d.X, d.Y);
        }
    }
    return frame;
}
