#pragma once
// The Wayland front of the drops: one layer-shell surface on every output,
// above every window (--saver, ended by any input) or under them all
// (--wallpaper, taking none). The drawing is the portable core's; this only
// sizes, presents and ends. GTK carries the surfaces and gtk-layer-shell
// gives them their layer; GTK's frame clock waits for the compositor's frame
// callbacks, and each output's next tick waits for its last one's paint, so
// an output that shows nothing gets no ticks.
#include "linux/common/Options.h"

// The stop signal that ended the run, once everything is let go, or 0 for
// any other end. Throws Exception when it cannot start (no Wayland
// compositor, or one without the layer shell) or cannot go on.
int RunLayerShell(const TDisplayModeOptions& options);
