#pragma once
// The program icon: the full sweat drop over a square view of the hot sky.
#include "Raster.h"

namespace pictures {

inline constexpr int kIconSide = 64;

Raster DrawIcon();

} // namespace pictures
