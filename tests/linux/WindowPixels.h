#pragma once
// What a window of the X server shows, as 0x00RRGGBB pixels row after row;
// empty when it cannot be read.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "classlib/portable/Pixels.h"

inline std::vector<TPixel> WindowPixels(Display* display, Window window, int width, int height)
{
    std::vector<TPixel> pixels;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(TPixel(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}
