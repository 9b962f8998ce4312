#include "linux/x11/PixelFormat.h"

#include <bit>

namespace {

// A colour's 8 bits in the bits of a mask: the top ones kept, or repeated
// into the low ones of a mask wider than 8.
struct TChannel {
    int Shift = 0;
    int Bits = 0;
    explicit TChannel(uint32_t mask) : Shift(std::countr_zero(mask)), Bits(std::popcount(mask)) {}
    uint32_t From(uint32_t value8) const
    {
        const uint32_t value = Bits <= 8 ? value8 >> (8 - Bits) : (value8 << (Bits - 8)) | (value8 >> (16 - Bits));
        return value << Shift;
    }
};

bool Contiguous(uint32_t mask)
{
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

} // namespace

bool IsComposedLayout(const TPixelFormat& format)
{
    return format.BitsPerPixel == 32 && format.RedMask == 0xFF0000 && format.GreenMask == 0xFF00 &&
           format.BlueMask == 0xFF && format.MostSignificantByteFirst == (std::endian::native == std::endian::big);
}

bool CanConvertTo(const TPixelFormat& format)
{
    if (format.BitsPerPixel != 8 && format.BitsPerPixel != 16 && format.BitsPerPixel != 24 && format.BitsPerPixel != 32)
        return false;
    const uint64_t room = format.BitsPerPixel == 32 ? 0xFFFFFFFFull : (1ull << format.BitsPerPixel) - 1;
    for (const uint32_t mask : {format.RedMask, format.GreenMask, format.BlueMask})
        if (!Contiguous(mask) || mask > room || std::popcount(mask) > 16)
            return false;
    return !(format.RedMask & format.GreenMask) && !(format.RedMask & format.BlueMask) &&
           !(format.GreenMask & format.BlueMask);
}

void ConvertPixels(TConstPixelView frame, const TPixelRect& r, const TPixelFormat& format, uint8_t* rows,
                   int bytesPerLine)
{
    const TChannel red(format.RedMask), green(format.GreenMask), blue(format.BlueMask);
    const int bytes = format.BitsPerPixel / 8;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const TPixel* source = frame.Row(y) + r.Left;
        uint8_t* target = rows + ptrdiff_t(y) * bytesPerLine + ptrdiff_t(r.Left) * bytes;
        for (int x = r.Left; x < r.Right; ++x, ++source, target += bytes) {
            const uint32_t value =
                red.From(*source >> 16 & 0xFF) | green.From(*source >> 8 & 0xFF) | blue.From(*source & 0xFF);
            for (int i = 0; i < bytes; ++i) {
                const int shift = 8 * (format.MostSignificantByteFirst ? bytes - 1 - i : i);
                target[i] = uint8_t(value >> shift);
            }
        }
    }
}
