#pragma once
// Where a full-screen run draws: its window covers the virtual screen, the
// rectangle that bounds every monitor, and each monitor shows the whole
// picture scaled to that monitor. Portable: monitors come as rectangles in
// screen pixels, which may lie left of or above the primary monitor.
#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"

// The rectangle that bounds every monitor; empty without monitors.
TPixelRect VirtualScreen(std::span<const TPixelRect> monitors);

// The background of a window whose top-left corner is at screen pixel
// (originX, originY), without a copy of it: each monitor's part holds the
// picture scaled to that monitor by the nearest-pixel rule, and what no
// monitor shows is black. For each monitor, the picture
// column that each of its columns takes and the picture row of each row, by
// the same nearest-pixel rule. Any part of the background is drawn straight
// from the picture, so no frame-sized copy exists; the picture must outlive it.
class TPlacedBackground {
public:
    TPlacedBackground() = default;
    TPlacedBackground(TConstPixelView picture, std::span<const TPixelRect> monitors, int originX, int originY,
                      int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Draws the part r of the background (clipped to it) at the same place in
    // target, which is at least the background's size.
    void Draw(const TPixelRect& r, TPixelView target) const;

private:
    struct TPlacement {
        TPixelRect Area;              // in the window, clipped to it
        std::vector<int32_t> Columns; // the picture column of each of Area's columns
        std::vector<int32_t> Rows;    // the picture row of each of Area's rows
    };
    TConstPixelView FPicture;
    std::vector<TPlacement> FPlacements; // in the monitors' order: a later one lies over an earlier one
    int FWidth = 0, FHeight = 0;
};
