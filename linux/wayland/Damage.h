#pragma once
// The damage that a frame reports to the compositor. Portable, so that it is
// tested natively.
#include <cstddef>
#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"

// Compositors pay for each rectangle of damage: wlroots takes more than 20
// (this frame's and the last one's together) as their bounding box, which for
// drops spread over the screen is the whole output, and below that sway
// redraws each rectangle at a cost of its own. At 3840 x 2160 with 32 drops,
// sway 1.7 spent 97 ms a second with 20 rectangles a frame, 81 with 8 and 73
// with 4 (docs/PERFORMANCE.md).
constexpr size_t MostDamageRectangles = 4;

// The rectangles, merged until there are at most `most`, each time the two
// whose bounding box adds the least area to theirs: every pixel of the
// rectangles is in the result, and as few others as that way gives.
std::vector<TPixelRect> MergeDamage(std::span<const TPixelRect> changed, size_t most = MostDamageRectangles);
