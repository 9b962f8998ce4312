#pragma once
// What the display mode must show, from scratch with the portable core and
// the pictures linked into it.
#include <array>
#include <cstdint>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/EmbeddedPictures.h"

class TExpectedFrames {
public:
    TExpectedFrames();
    // For each size in turn the drops reseeded from the one generator, ticks
    // - 1 moves, then the background and every active drop in slot order; the
    // last tick's moves are made before the next size.
    std::vector<TPixel> After(uint32_t seed, int count, const std::vector<std::array<int, 2>>& sizes, int ticks) const;

private:
    TEmbeddedPictures FPictures;
};
