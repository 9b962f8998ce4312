#pragma once
// What the display mode and the page must show, from scratch: the smooth
// rule's background by its definition (SmoothReference.h), the drops by the
// portable rules of their moves, with the pictures linked into the program.
#include <cstdint>
#include <string>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/Drops.h"
#include "scene/EmbeddedPictures.h"

// A frame's size, and a drop's cell in its pixels (the page at a device
// pixel ratio: 64 times the canvas pixels per CSS pixel).
struct TFrameSize {
    int Width = 0, Height = 0;
    int Cell = DropFrameSize;
};

class TExpectedFrames {
public:
    TExpectedFrames();
    // For each size in turn the drops reseeded from the one generator, ticks
    // - 1 moves, then the background and every active drop in slot order; the
    // last tick's moves are made before the next size. cover: the picture
    // covers the frame in its own shape, else it is stretched to it. The
    // drops' frames are scaled to the cell by the smooth rule's definition.
    std::vector<TPixel> After(uint32_t seed, int count, const std::vector<TFrameSize>& sizes, int ticks,
                              bool cover = true) const;

private:
    TEmbeddedPictures FPictures;
};

// Where a frame is not within a level per channel of the expected one (bits:
// the channels' widths, 5, 6, 5 on a 16-bit screen): "" when it is, else how
// many pixels and the first, as (x, y) in a frame of that width.
std::string BeyondALevel(const std::vector<TPixel>& seen, const std::vector<TPixel>& expected, int width,
                         const int (&bits)[3] = {8, 8, 8});
