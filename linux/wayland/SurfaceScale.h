#pragma once
// A layer surface's frame at its output's pixels. Portable, so that it is
// tested natively.
#include "classlib/portable/Pixels.h"

// Where the compositor scales by fractions (wp_fractional_scale_v1) it says
// the scale in 120ths; else it is the output's whole scale times 120.
struct TSurfaceFrame {
    int Width = 0, Height = 0; // device pixels, rounded half away from zero
    int BufferScale = 1;       // for wl_surface.set_buffer_scale
    bool Viewport = false;     // a fraction: the buffer shown through a viewport at the surface's size
    int Cell = 0;              // a drop's cell, as large to the eye as at scale 1
};
TSurfaceFrame SurfaceFrame(int logicalWidth, int logicalHeight, int scale120);

// The surface's rectangle (its logical pixels) that covers a rectangle of
// the frame, for compositors that take damage only there.
TPixelRect SurfaceDamage(const TPixelRect& device, int frameWidth, int frameHeight, int logicalWidth,
                         int logicalHeight);
