#pragma once
// Decoding the program's pictures: bitmap resources and BMP files as the
// build writes them. Portable, so that it is tested natively.
#include <cstdint>
#include <span>
#include <vector>

#include "Pixels.h"

// A picture decoded from a bitmap resource: a BITMAPINFOHEADER and the pixel
// rows (24 or 32 bits, uncompressed, either row order). Malformed data throws
// Exception.
struct TDecodedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TPixel> Pixels; // top-down, Width per row
    TConstPixelView View() const { return {Pixels.data(), Width, Height, Width}; }
};
TDecodedPicture DecodeBitmapResource(std::span<const uint8_t> data);
