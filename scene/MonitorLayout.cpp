#include "scene/MonitorLayout.h"

#include <algorithm>
#include <cstring>

namespace {

void GatherRow(const TPixel* __restrict from, const int32_t* __restrict columns, TPixel* __restrict to, size_t width)
{
    for (size_t x = 0; x < width; ++x)
        to[x] = from[columns[x]];
}

} // namespace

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

TPlacedBackground::TPlacedBackground(TConstPixelView picture, std::span<const TPixelRect> monitors, int originX,
                                     int originY, int width, int height)
    : FPicture(picture), FWidth(width), FHeight(height)
{
    if (picture.Width <= 0 || picture.Height <= 0)
        return;
    for (const TPixelRect& m : monitors) {
        if (m.Empty())
            continue;
        // The monitor in the window's pixels, and the part of it inside the window.
        const TPixelRect placed{m.Left - originX, m.Top - originY, m.Right - originX, m.Bottom - originY};
        const TPixelRect area{std::max(placed.Left, 0), std::max(placed.Top, 0), std::min(placed.Right, width),
                              std::min(placed.Bottom, height)};
        if (area.Empty())
            continue;
        TPlacement placement{area, std::vector<int32_t>(size_t(area.Width())),
                             std::vector<int32_t>(size_t(area.Height()))};
        for (int x = area.Left; x < area.Right; ++x)
            placement.Columns[size_t(x - area.Left)] = NearestSource(x - placed.Left, m.Width(), picture.Width);
        for (int y = area.Top; y < area.Bottom; ++y)
            placement.Rows[size_t(y - area.Top)] = NearestSource(y - placed.Top, m.Height(), picture.Height);
        FPlacements.push_back(std::move(placement));
    }
}

void TPlacedBackground::Draw(const TPixelRect& r, TPixelView target) const
{
    const TPixelRect part{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, FWidth),
                          std::min(r.Bottom, FHeight)};
    if (part.Empty())
        return;
    // Black where no monitor is; most parts lie on one monitor wholly.
    const bool covered = std::any_of(FPlacements.begin(), FPlacements.end(), [&](const TPlacement& p) {
        return p.Area.Left <= part.Left && p.Area.Top <= part.Top && p.Area.Right >= part.Right &&
               p.Area.Bottom >= part.Bottom;
    });
    if (!covered)
        for (int y = part.Top; y < part.Bottom; ++y)
            std::fill(target.Row(y) + part.Left, target.Row(y) + part.Right, PixelFromRgb(0, 0, 0));
    for (const TPlacement& p : FPlacements) {
        const int left = std::max(part.Left, p.Area.Left), right = std::min(part.Right, p.Area.Right);
        const int top = std::max(part.Top, p.Area.Top), bottom = std::min(part.Bottom, p.Area.Bottom);
        if (left >= right || top >= bottom)
            continue;
        const int32_t* columns = p.Columns.data() + (left - p.Area.Left);
        const size_t width = size_t(right - left);
        for (int y = top; y < bottom; ++y) {
            const int32_t row = p.Rows[size_t(y - p.Area.Top)];
            TPixel* to = target.Row(y) + left;
            // A picture row shown on several screen rows is gathered once.
            if (y > top && row == p.Rows[size_t(y - 1 - p.Area.Top)])
                std::memcpy(to, target.Row(y - 1) + left, width * sizeof(TPixel));
            else
                GatherRow(FPicture.Row(row), columns, to, width);
        }
    }
}
