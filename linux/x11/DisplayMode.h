#pragma once
// The X11 front of the drops: opens the display, finds or makes the window,
// and runs until a stop signal, until the window it draws on is gone, or, in
// a window of its own, until q, Escape or a close, as XScreenSaver's own
// modes end there. The drawing is the portable core's; this only sizes,
// presents and ends.
#include "linux/common/Options.h"

// The stop signal that ended the run, once everything is let go, or 0 for
// any other end. Throws Exception when it cannot start (no display, no such
// window, no visual it can draw on).
int RunDisplayMode(const TDisplayModeOptions& options);
