#pragma once
// Where the display mode's frame lies in its window. Portable, so that it is
// tested natively.
#include "classlib/portable/Pixels.h"

// The frame for a window of that size whose top-left corner is at (x, y) on
// a screen of that size, in the window's coordinates: the whole window where
// it is no larger than the screen, else a screen's size of it over the part
// that the screen shows.
TPixelRect FrameBounds(int windowWidth, int windowHeight, int x, int y, int screenWidth, int screenHeight);
