#pragma once
// What the screen shows, and the module's picture it should show.
#include <windows.h>

#include <string>
#include <vector>

#include "classlib/portable/BmpDecoding.h"

// A resource of the built module, as bytes; throws when it is missing.
std::vector<uint8_t> SaverResource(const wchar_t* type, const wchar_t* name);
// The built module's own background picture, decoded.
TDecodedPicture SaverBackground();

// A part of the screen as the X server shows it, top row first.
std::vector<TPixel> ScreenPixels(const RECT& area);
