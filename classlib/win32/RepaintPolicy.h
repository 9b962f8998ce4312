#pragma once
// How the changed parts of a windowless control reach the screen, tuned for
// Wine: grouped by the cells of a grid over the control, each group handed to
// the screen before the next, and the parts of a group joined where one blit
// costs less than two. What it trades and why is in RepaintPolicy.cpp.
#include <windows.h>

#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"

// A blit costs under Wine about as much as copying this many pixels more.
constexpr LONG PixelsWorthABlit = 32 * 1024;

// The parts (the control's own coordinates) of a control of that size, as
// the groups to paint in turn, one per cell of the grid (some of them empty);
// where there are several, each is handed over to the screen after painting.
std::vector<std::vector<RECT>> RepaintGroups(std::span<const TPixelRect> parts, int width, int height);

// Lets the system take what has been painted to the screen now.
void HandOverToTheScreen();
