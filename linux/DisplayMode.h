#pragma once
// The X11 front of the drops: opens the display, finds or makes the window,
// and runs until a stop signal (or, in a window of its own, a key, a click
// or a close). The drawing is the portable core's; this only sizes,
// presents and ends.
#include "linux/Options.h"

// The exit code: 0 for an ordinary end. Throws Exception when it cannot start
// (no display, no such window, an unusable visual).
int RunDisplayMode(const TDisplayModeOptions& options);
