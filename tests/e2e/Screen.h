#pragma once
// What the screen shows, and the module's picture it should show.
#include <windows.h>

#include <vector>

#include "classlib/portable/BmpDecoding.h"

// The built module's own background picture, decoded.
TDecodedPicture SaverBackground();

// A part of the screen as the X server shows it, top row first.
std::vector<TPixel> ScreenPixels(const RECT& area);
