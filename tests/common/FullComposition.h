#pragma once
// What a frame must show, from its definition alone: the background, then the
// current frame of each active drop, pixel by pixel, with the key colour
// transparent, in slot order, clipped to the frame. The one oracle that every
// test of the drawn frames compares with, natively and under Wine alike.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/Drops.h"

// strip: DropFramesPerStrip frames side by side; slots: the drops as they
// stood before the tick that drew them. Into a frame that a long run reuses.
inline void FullComposition(TConstPixelView background, TConstPixelView strip, TPixel key, std::span<const TDrop> slots,
                            int active, std::vector<TPixel>& frame)
{
    const int width = background.Width, height = background.Height;
    frame.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy(background.Row(y), background.Row(y) + width, frame.begin() + std::ptrdiff_t(y) * width);
    for (int s = 0; s < active; ++s) {
        const TDrop& d = slots[size_t(s)];
        for (int y = 0; y < DropFrameSize; ++y)
            for (int x = 0; x < DropFrameSize; ++x) {
                const int64_t fx = int64_t(d.X) + x, fy = int64_t(d.Y) + y;
                if (fx < 0 || fy < 0 || fx >= width || fy >= height)
                    continue;
                const TPixel sprite = strip.Row(y)[d.Frame * DropFrameSize + x];
                if (sprite != key)
                    frame[size_t(fy) * size_t(width) + size_t(fx)] = sprite;
            }
    }
}

inline std::vector<TPixel> FullComposition(TConstPixelView background, TConstPixelView strip, TPixel key,
                                           std::span<const TDrop> slots, int active)
{
    std::vector<TPixel> frame;
    FullComposition(background, strip, key, slots, active, frame);
    return frame;
}
