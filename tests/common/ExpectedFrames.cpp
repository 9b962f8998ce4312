#include "ExpectedFrames.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>

#include "FullComposition.h"
#include "SmoothReference.h"
#include "scene/Drops.h"
#include "scene/Random.h"

TExpectedFrames::TExpectedFrames() : FPictures(DecodeEmbeddedPictures()) {}

std::vector<TPixel> TExpectedFrames::After(uint32_t seed, int count, const std::vector<TFrameSize>& sizes, int ticks,
                                           bool cover) const
{
    TRandom random;
    random.Seed(seed);
    std::array<TDrop, MaxDrops> slots{};
    std::vector<TPixel> frame;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int width = sizes[i].Width, height = sizes[i].Height, cell = sizes[i].Cell;
        // The drops live in a space of their own pixels over the frame.
        const int spaceWidth = DropSpace(width, cell), spaceHeight = DropSpace(height, cell);
        const int active = ActiveDrops(count, spaceWidth, spaceHeight);
        SeedDrops(random, slots, spaceWidth, spaceHeight);
        // Each tick draws the drops and then moves them: the frame held after
        // the last shows the drops before its moves.
        const bool last = i + 1 == sizes.size();
        for (int t = 0; t < ticks - (last ? 1 : 0); ++t)
            for (int s = 0; s < active; ++s)
                MoveDrop(slots[size_t(s)], random, spaceWidth, spaceHeight);
        if (!last)
            continue;
        const std::vector<TPixel> background = ReferenceBackground(FPictures.Background.View(), width, height, cover);
        const TConstPixelView strip = FPictures.SweatStrip.View();
        const TPixel key = strip.Row(0)[0];
        const std::vector<TPixel> scaled = ReferenceKeyedStrip(strip, key, DropFramesPerStrip, cell).Pixels;
        frame =
            FullComposition(TConstPixelView(background.data(), width, height, width),
                            TConstPixelView(scaled.data(), DropFramesPerStrip * cell, cell, DropFramesPerStrip * cell),
                            key, slots, ticks > 0 ? active : 0, cell);
    }
    return frame;
}

std::string BeyondALevel(const std::vector<TPixel>& seen, const std::vector<TPixel>& expected, int width,
                         const int (&bits)[3])
{
    if (seen.size() != expected.size())
        return std::to_string(seen.size()) + " pixels, not " + std::to_string(expected.size());
    size_t count = 0, first = 0;
    for (size_t i = 0; i < seen.size(); ++i)
        if (!WithinALevel(seen[i], expected[i], bits) && count++ == 0)
            first = i;
    if (count == 0)
        return "";
    char text[160];
    std::snprintf(text, sizeof text, "%zu of %zu pixels beyond a level, the first at (%zu, %zu): 0x%06x, not 0x%06x",
                  count, seen.size(), first % size_t(width), first / size_t(width), unsigned(seen[first]),
                  unsigned(expected[first]));
    return text;
}
