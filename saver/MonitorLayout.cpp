#include "saver/MonitorLayout.h"

#include <algorithm>

TPixelRect VirtualScreen(std::span<const TPixelRect> monitors)
{
    TPixelRect bounds;
    bool first = true;
    for (const TPixelRect& m : monitors) {
        if (m.Empty())
            continue;
        if (first) {
            bounds = m;
            first = false;
            continue;
        }
        bounds = {std::min(bounds.Left, m.Left), std::min(bounds.Top, m.Top), std::max(bounds.Right, m.Right),
                  std::max(bounds.Bottom, m.Bottom)};
    }
    return bounds;
}

void PlaceBackground(TConstPixelView picture, std::span<const TPixelRect> monitors, int originX, int originY,
                     TPixelView target)
{
    for (int y = 0; y < target.Height; ++y)
        std::fill(target.Row(y), target.Row(y) + target.Width, PixelFromRgb(0, 0, 0));
    for (const TPixelRect& m : monitors)
        if (!m.Empty())
            StretchNearest(picture, target, m.Left - originX, m.Top - originY, m.Width(), m.Height());
}
