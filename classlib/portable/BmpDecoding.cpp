#include "BmpDecoding.h"

#include <cstdlib>

#include "Exception.h"

namespace {

uint32_t ReadU32(std::span<const uint8_t> data, size_t at)
{
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const uint8_t> data, size_t at)
{
    return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
}

} // namespace

TDecodedPicture DecodeBitmapResource(std::span<const uint8_t> data)
{
    if (data.size() < 40 || ReadU32(data, 0) < 40)
        throw Exception("the bitmap has no valid header");
    const uint32_t headerSize = ReadU32(data, 0);
    const int32_t width = static_cast<int32_t>(ReadU32(data, 4));
    const int32_t signedHeight = static_cast<int32_t>(ReadU32(data, 8));
    const uint16_t bitCount = ReadU16(data, 14);
    const uint32_t compression = ReadU32(data, 16);
    if (width <= 0 || signedHeight == 0 || signedHeight == INT32_MIN || width > 32768 || std::abs(signedHeight) > 32768)
        throw Exception("the bitmap's size is not valid");
    if ((bitCount != 24 && bitCount != 32) || compression != 0)
        throw Exception("the bitmap is not an uncompressed 24- or 32-bit picture");
    const int height = std::abs(signedHeight);
    const size_t bytesPerPixel = bitCount / 8u;
    const size_t rowBytes = (size_t(width) * bytesPerPixel + 3) & ~size_t(3);
    if (headerSize > data.size() || (data.size() - headerSize) / rowBytes < size_t(height))
        throw Exception("the bitmap's pixel data is cut short");

    TDecodedPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // Positive heights store the bottom row first.
        const int storedRow = signedHeight > 0 ? height - 1 - y : y;
        const uint8_t* from = data.data() + headerSize + size_t(storedRow) * rowBytes;
        TPixel* to = picture.Pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x, from += bytesPerPixel)
            to[x] = PixelFromRgb(from[2], from[1], from[0]);
    }
    return picture;
}
