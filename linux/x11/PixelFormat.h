#pragma once
// The X server's TrueColor pixel layouts, and the composed frame (0x00RRGGBB
// in 32 bits) written into one of them: 8 bits per pixel (3-3-2), 16 (5-6-5,
// 5-5-5), 24 packed into 3 bytes, 32 with other masks or the other byte order.
// Portable, so that it is tested natively.
#include <cstdint>

#include "classlib/portable/Pixels.h"

struct TPixelFormat {
    int BitsPerPixel = 32; // 8, 16, 24 or 32
    uint32_t RedMask = 0xFF0000, GreenMask = 0xFF00, BlueMask = 0xFF;
    bool MostSignificantByteFirst = false;
};

// Whether pixels of that layout are the composed frame's own, so that the
// frame can be drawn straight into them.
bool IsComposedLayout(const TPixelFormat& format);

// Whether ConvertPixels can write that layout.
bool CanConvertTo(const TPixelFormat& format);

// Writes the part r of the frame into the rows of another layout, each
// colour cut (or widened) to its mask's bits.
void ConvertPixels(TConstPixelView frame, const TPixelRect& r, const TPixelFormat& format, uint8_t* rows,
                   int bytesPerLine);
