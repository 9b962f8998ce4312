#pragma once
// A strip of six 64 x 64 drop frames for the tests: a filled disc on the key
// colour that grows from frame to frame as a real drop does, a ring of a
// colour one off the key (which must show), and inside pixels that say which
// frame and which sprite pixel they are.
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/Drops.h"

inline const TPixel StripKey = PixelFromRgb(252, 134, 254);

inline std::vector<TPixel> MakeStrip()
{
    std::vector<TPixel> strip(size_t(DropStripWidth) * DropFrameSize, StripKey);
    for (int frame = 0; frame < DropFramesPerStrip; ++frame)
        for (int y = 0; y < DropFrameSize; ++y)
            for (int x = 0; x < DropFrameSize; ++x) {
                const int dx = x - 32, dy = y - 32, distance = dx * dx + dy * dy, radius = 8 + 4 * frame;
                TPixel& pixel = strip[size_t(y * DropStripWidth + frame * DropFrameSize + x)];
                if (distance < radius * radius)
                    pixel = TPixel(0x010000 * (frame + 1) | y << 8 | x);
                else if (distance < (radius + 2) * (radius + 2))
                    pixel = StripKey - 1;
            }
    return strip;
}

inline TConstPixelView StripView(const std::vector<TPixel>& strip)
{
    return TConstPixelView(strip.data(), DropStripWidth, DropFrameSize, DropStripWidth);
}
