#pragma once
// Where a full-screen run draws: its window covers the virtual screen, the
// rectangle that bounds every monitor, and each monitor shows the whole
// picture scaled to that monitor. Portable: monitors come as rectangles in
// screen pixels, which may lie left of or above the primary monitor.
#include <span>

#include "classlib/portable/Pixels.h"

// The rectangle that bounds every monitor; empty without monitors.
TPixelRect VirtualScreen(std::span<const TPixelRect> monitors);

// The background of a window whose top-left corner is at screen pixel
// (originX, originY): each monitor's part holds the picture scaled to that
// monitor by the nearest-pixel rule, and what no monitor shows is black.
void PlaceBackground(TConstPixelView picture, std::span<const TPixelRect> monitors, int originX, int originY,
                     TPixelView target);
