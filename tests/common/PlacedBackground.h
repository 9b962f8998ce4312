#pragma once
// The background that a scene draws from its maps, as plain pixels; the
// same background by its definition; and a picture of a frame's own size as
// such a background. For the tests.
#include <algorithm>
#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/MonitorLayout.h"

// The background of a window whose top-left corner is at screen pixel
// (originX, originY) as the definition gives it: each monitor's part holds
// the picture stretched to that monitor, what no monitor shows is black.
inline void PlaceBackground(TConstPixelView picture, std::span<const TPixelRect> monitors, int originX, int originY,
                            TPixelView target)
{
    for (int y = 0; y < target.Height; ++y)
        std::fill(target.Row(y), target.Row(y) + target.Width, PixelFromRgb(0, 0, 0));
    for (const TPixelRect& m : monitors)
        if (!m.Empty())
            StretchNearest(picture, target, m.Left - originX, m.Top - originY, m.Width(), m.Height());
}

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
