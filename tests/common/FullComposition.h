#pragma once
// What a frame must show, from its definition alone: the background, then the
// current frame of each active drop, pixel by pixel, with the key colour
// transparent, in slot order, clipped to the frame. The one oracle that every
// test of the drawn frames compares with, natively and under Wine alike.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/Drops.h"

// strip: DropFramesPerStrip frames of cell pixels square side by side; slots:
// the drops as they stood before the tick that drew them, each drawn at its
// place times cell / DropFrameSize, rounded (halves up). Into a frame that a
// long run reuses.
inline void FullComposition(TConstPixelView background, TConstPixelView strip, TPixel key, std::span<const TDrop> slots,
                            int active, std::vector<TPixel>& frame, int cell = DropFrameSize)
{
    const int width = background.Width, height = background.Height;
    frame.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy(background.Row(y), background.Row(y) + width, frame.begin() + std::ptrdiff_t(y) * width);
    const auto place = [cell](int32_t v) { return int64_t(std::floor(double(v) * cell / DropFrameSize + 0.5)); };
    for (int s = 0; s < active; ++s) {
        const TDrop& d = slots[size_t(s)];
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const int64_t fx = place(d.X) + x, fy = place(d.Y) + y;
                if (fx < 0 || fy < 0 || fx >= width || fy >= height)
                    continue;
                const TPixel sprite = strip.Row(y)[d.Frame * cell + x];
                if (sprite != key)
                    frame[size_t(fy) * size_t(width) + size_t(fx)] = sprite;
            }
    }
}

inline std::vector<TPixel> FullComposition(TConstPixelView background, TConstPixelView strip, TPixel key,
                                           std::span<const TDrop> slots, int active, int cell = DropFrameSize)
{
    std::vector<TPixel> frame;
    FullComposition(background, strip, key, slots, active, frame, cell);
    return frame;
}

// The size of the drops' space over a frame side of that many pixels, for
// drops drawn in cells of cell pixels: DropFrameSize of theirs per cell of
// the frame's, rounded (halves up).
inline int DropSpace(int framePixels, int cell)
{
    return int(std::floor(double(framePixels) * DropFrameSize / cell + 0.5));
}
