#pragma once
// What the screen shows, and the module's picture it should show.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "classlib/portable/BmpDecoding.h"

class TSaverProcess;

// A resource of the built module, as bytes; throws when it is missing.
std::vector<uint8_t> SaverResource(const wchar_t* type, const wchar_t* name);
// The built module's own background picture, decoded.
TDecodedPicture SaverBackground();

// A part of the screen as the X server shows it, top row first.
std::vector<TPixel> ScreenPixels(const RECT& area);

// That part of the screen once it has changed so many times from `from` on,
// each change a tick of the run or more; none if the run ended first, or
// after the give-up. Two changes after a message was posted to the run show
// that it has taken the message, and what taking it posted in turn: a tick
// comes only once no posted message waits, and only what was drawn before
// the post can reach the screen with the first change.
std::optional<std::vector<TPixel>> ScreenAfterChanges(TSaverProcess& run, const RECT& area, std::vector<TPixel> from,
                                                      int changes);
