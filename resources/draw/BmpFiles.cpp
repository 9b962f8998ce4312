#include "BmpFiles.h"

#include <fstream>
#include <stdexcept>

namespace pictures {

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

std::uint32_t RowBytes(const Raster& picture)
{
    const auto bytes = static_cast<std::uint32_t>(picture.Width) * 3;
    if (bytes % 4 != 0)
        throw std::invalid_argument("picture rows would need padding");
    return bytes;
}

void PutInfoHeader(std::vector<std::uint8_t>& out, std::int32_t width, std::int32_t height, std::uint32_t sizeImage,
                   std::int32_t pixelsPerMeter)
{
    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));
    PutU16(out, 1);  // planes
    PutU16(out, 24); // bits per pixel
    PutU32(out, 0);  // BI_RGB
    PutU32(out, sizeImage);
    PutU32(out, static_cast<std::uint32_t>(pixelsPerMeter));
    PutU32(out, static_cast<std::uint32_t>(pixelsPerMeter));
    PutU32(out, 0); // colours used
    PutU32(out, 0); // colours important
}

// Bottom row first, each pixel blue, green, red.
void PutPixels(std::vector<std::uint8_t>& out, const Raster& picture)
{
    for (int y = picture.Height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width; ++x) {
            const Rgb& p = picture.At(x, y);
            out.push_back(p.B);
            out.push_back(p.G);
            out.push_back(p.R);
        }
    }
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const Raster& picture)
{
    const std::uint32_t imageSize = RowBytes(picture) * static_cast<std::uint32_t>(picture.Height);
    const std::uint32_t offset = kBmpFileHeaderSize + kInfoHeaderSize;
    std::vector<std::uint8_t> out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + imageSize);
    PutU32(out, 0); // two reserved words
    PutU32(out, offset);
    PutInfoHeader(out, picture.Width, picture.Height, imageSize, kPixelsPerMeter);
    PutPixels(out, picture);
    return out;
}

std::vector<std::uint8_t> EncodeIco(const Raster& picture)
{
    if (picture.Width != picture.Height || picture.Width <= 0 || picture.Width > 255)
        throw std::invalid_argument("icon picture must be square, 1..255 pixels");
    const std::uint32_t side = static_cast<std::uint32_t>(picture.Width);
    const std::uint32_t xorSize = RowBytes(picture) * side;
    const std::uint32_t maskRow = (side + 31) / 32 * 4; // 1 bit per pixel, rows padded to 32 bits
    const std::uint32_t andSize = maskRow * side;
    const std::uint32_t imageBytes = kInfoHeaderSize + xorSize + andSize;
    const std::uint32_t imageOffset = 6 + 16; // ICONDIR + one ICONDIRENTRY

    std::vector<std::uint8_t> out;
    out.reserve(imageOffset + imageBytes);
    PutU16(out, 0); // reserved
    PutU16(out, 1); // type: icon
    PutU16(out, 1); // one image
    out.push_back(static_cast<std::uint8_t>(side));
    out.push_back(static_cast<std::uint8_t>(side));
    out.push_back(0); // colour count: not a palette image
    out.push_back(0); // reserved
    PutU16(out, 1);   // planes
    PutU16(out, 24);  // bits per pixel
    PutU32(out, imageBytes);
    PutU32(out, imageOffset);
    // Height counts image and mask together; size image 0 is valid for BI_RGB.
    PutInfoHeader(out, picture.Width, picture.Height * 2, 0, 0);
    PutPixels(out, picture);
    out.insert(out.end(), andSize, 0); // all opaque
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("cannot open " + path + " for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace pictures
