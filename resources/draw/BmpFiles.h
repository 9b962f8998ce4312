#pragma once
// The byte layouts windres embeds: a 24-bit BMP file (it keeps everything
// after the 14-byte file header as the bitmap resource) and a one-image
// 24-bit .ico file.
#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

inline constexpr std::uint32_t kBmpFileHeaderSize = 14;
inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::int32_t kPixelsPerMeter = 2834; // 72 dpi

// Width * 3 must be a multiple of four: the pictures are sized so that rows
// need no padding, and the resource sizes depend on that.
std::vector<std::uint8_t> EncodeBmp(const Raster& picture);

// A fully opaque icon: 24-bit image, all-zero AND mask. The picture must be
// square and at most 255 pixels wide.
std::vector<std::uint8_t> EncodeIco(const Raster& picture);

// Throws std::runtime_error naming the path when the file cannot be written.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace pictures
