#pragma once
// The background that a scene draws from its maps, as plain pixels; and a
// picture of a frame's own size as such a background. For the tests.
#include <vector>

#include "saver/MonitorLayout.h"

inline std::vector<TPixel> BackgroundPixels(const TPlacedBackground& background)
{
    std::vector<TPixel> pixels(size_t(background.Width()) * size_t(background.Height()));
    background.Draw({0, 0, background.Width(), background.Height()},
                    {pixels.data(), background.Width(), background.Height(), background.Width()});
    return pixels;
}

inline TPlacedBackground WholeBackground(TConstPixelView picture)
{
    const TPixelRect screen{0, 0, picture.Width, picture.Height};
    return TPlacedBackground(picture, std::span(&screen, 1), 0, 0, picture.Width, picture.Height);
}
