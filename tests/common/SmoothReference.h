#pragma once
// The smooth rule by its definition, in floating point, for the tests: the
// picture placed on a screen (stretched, or covering it in its own shape,
// centred), each screen pixel interpolated linearly between the picture
// pixels around its centre where the picture is enlarged, and the average of
// the picture's pixels under it where it is shrunk, along each axis; and a
// drop strip's keyed frames scaled the same way over their opaque pixels,
// opaque where those weigh at least half. Nothing here comes from the core.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "classlib/portable/Pixels.h"

struct TReferenceTap {
    int Index;
    double Weight;
};

// The picture pixels under target pixel i of targetSize along one axis, and
// their weights, for scale picture pixels per target pixel, both centres at
// the same point.
inline std::vector<TReferenceTap> ReferenceTaps(int sourceSize, int targetSize, double scale, int i)
{
    const double centre = sourceSize / 2.0 + (i + 0.5 - targetSize / 2.0) * scale;
    std::vector<TReferenceTap> taps;
    if (scale <= 1) {
        // Between the two pixel centres either side, the edge pixels beyond the outer ones.
        const double at = centre - 0.5;
        const double left = std::floor(at), share = at - left;
        const auto clamped = [&](double index) { return int(std::clamp(index, 0.0, sourceSize - 1.0)); };
        taps.push_back({clamped(left), 1 - share});
        taps.push_back({clamped(left + 1), share});
        return taps;
    }
    const double from = std::max(0.0, centre - scale / 2), to = std::min(double(sourceSize), centre + scale / 2);
    for (int s = int(std::floor(from)); s < to; ++s) {
        const double covered = std::min(to, s + 1.0) - std::max(from, double(s));
        if (covered > 0)
            taps.push_back({s, covered / (to - from)});
    }
    return taps;
}

inline int Channel(TPixel p, int shift)
{
    return int(p >> shift & 0xFF);
}

// The picture on a screen of width x height; cover: scaled by the larger of
// the two axes' scales, so that it fills the screen and overflows one axis.
inline std::vector<TPixel> ReferenceBackground(TConstPixelView picture, int width, int height, bool cover)
{
    double scaleX = double(picture.Width) / width, scaleY = double(picture.Height) / height;
    if (cover)
        scaleX = scaleY = std::min(scaleX, scaleY);
    std::vector<std::vector<TReferenceTap>> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = ReferenceTaps(picture.Width, width, scaleX, x);
    std::vector<TPixel> background(size_t(width) * size_t(height));
    std::vector<double> sum(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (const TReferenceTap& row : ReferenceTaps(picture.Height, height, scaleY, y))
            for (int x = 0; x < width; ++x)
                for (const TReferenceTap& column : columns[size_t(x)]) {
                    const TPixel p = picture.Row(row.Index)[column.Index];
                    const double w = row.Weight * column.Weight;
                    sum[size_t(x) * 3] += w * Channel(p, 16);
                    sum[size_t(x) * 3 + 1] += w * Channel(p, 8);
                    sum[size_t(x) * 3 + 2] += w * Channel(p, 0);
                }
        for (int x = 0; x < width; ++x) {
            const auto level = [&](int c) { return uint8_t(std::lround(sum[size_t(x) * 3 + size_t(c)])); };
            background[size_t(y) * size_t(width) + size_t(x)] = PixelFromRgb(level(0), level(1), level(2));
        }
    }
    return background;
}

// A strip's frames (frames squares of its height side by side, the key
// transparent) each scaled to cell pixels square: a pixel's colour the
// weighted average of the opaque pixels under it, opaque where they weigh at
// least half. Near: the pixels where they weigh within 0.001 of half, where
// the core's rounded weights may decide either way.
struct TReferenceStrip {
    std::vector<TPixel> Pixels; // frames * cell by cell, row after row
    std::vector<bool> Near;
};

inline TReferenceStrip ReferenceKeyedStrip(TConstPixelView strip, TPixel key, int frames, int cell)
{
    const int size = strip.Height;
    const size_t stride = size_t(frames) * size_t(cell);
    TReferenceStrip scaled{std::vector<TPixel>(stride * size_t(cell), key), std::vector<bool>(stride * size_t(cell))};
    const double scale = double(size) / cell;
    for (int frame = 0; frame < frames; ++frame)
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                double opaque = 0, sum[3] = {0, 0, 0};
                for (const TReferenceTap& row : ReferenceTaps(size, cell, scale, y))
                    for (const TReferenceTap& column : ReferenceTaps(size, cell, scale, x)) {
                        const TPixel p = strip.Row(row.Index)[frame * size + column.Index];
                        if (p == key)
                            continue;
                        const double w = row.Weight * column.Weight;
                        opaque += w;
                        sum[0] += w * Channel(p, 16);
                        sum[1] += w * Channel(p, 8);
                        sum[2] += w * Channel(p, 0);
                    }
                const size_t at = size_t(y) * stride + size_t(frame) * size_t(cell) + size_t(x);
                scaled.Near[at] = std::abs(opaque - 0.5) < 0.001;
                if (opaque >= 0.5)
                    scaled.Pixels[at] =
                        PixelFromRgb(uint8_t(std::lround(sum[0] / opaque)), uint8_t(std::lround(sum[1] / opaque)),
                                     uint8_t(std::lround(sum[2] / opaque)));
            }
    return scaled;
}

// Two pixels whose channels (fields of the given widths from the lowest bit
// up: 8, 8, 8 for 0x00RRGGBB, 5, 6, 5 for a 16-bit screen) differ by a level
// at most.
inline bool WithinALevel(TPixel a, TPixel b, const int (&bits)[3] = {8, 8, 8})
{
    int shift = 0;
    for (const int width : bits) {
        const int mask = (1 << width) - 1;
        if (std::abs(int(a >> shift & TPixel(mask)) - int(b >> shift & TPixel(mask))) > 1)
            return false;
        shift += width;
    }
    return true;
}
