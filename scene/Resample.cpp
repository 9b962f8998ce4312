#include "scene/Resample.h"

#include <algorithm>

namespace {

// a / b rounded down, for a of either sign and b above 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

// Target pixel i's centre in the source is Centre(axis, i) / (2 * ScaleDenominator).
int64_t Centre(const TResampleAxis& axis, int i)
{
    return int64_t(axis.SourceSize) * axis.ScaleDenominator +
           (2 * int64_t(i) + 1 - axis.TargetSize) * axis.ScaleNumerator;
}

struct TTap {
    int32_t Index;
    uint32_t Weight;
};

// Enlarging: the two source pixels whose centres lie either side of the
// target pixel's, weighted by nearness; beyond the outer centres, the edge
// pixel alone.
void LinearTaps(const TResampleAxis& axis, int i, std::vector<TTap>& taps)
{
    const int64_t d = 2 * axis.ScaleDenominator;
    const int64_t p = Centre(axis, i) - axis.ScaleDenominator; // from the first pixel's centre
    const int64_t left = FloorDiv(p, d);
    const int64_t rest = p - left * d;
    const auto right = uint32_t((2 * rest * ResampleWeightOne + d) / (2 * d));
    if (left < 0)
        taps.push_back({0, ResampleWeightOne});
    else if (left >= axis.SourceSize - 1)
        taps.push_back({axis.SourceSize - 1, ResampleWeightOne});
    else if (right == 0)
        taps.push_back({int32_t(left), ResampleWeightOne});
    else if (right == ResampleWeightOne)
        taps.push_back({int32_t(left + 1), ResampleWeightOne});
    else {
        taps.push_back({int32_t(left), ResampleWeightOne - right});
        taps.push_back({int32_t(left + 1), right});
    }
}

// Shrinking: every source pixel that the target pixel covers, by the length
// it covers. The weights are rounded as running sums, so that they add up to
// one exactly and each is within one step of its share.
void BoxTaps(const TResampleAxis& axis, int i, std::vector<TTap>& taps)
{
    const int64_t d = 2 * axis.ScaleDenominator;
    const int64_t centre = Centre(axis, i);
    const int64_t from = std::clamp<int64_t>(centre - axis.ScaleNumerator, 0, axis.SourceSize * d);
    const int64_t to = std::clamp<int64_t>(centre + axis.ScaleNumerator, 0, axis.SourceSize * d);
    const int64_t length = to - from;
    if (length <= 0) {
        taps.push_back({std::clamp<int32_t>(int32_t(FloorDiv(centre, d)), 0, axis.SourceSize - 1), ResampleWeightOne});
        return;
    }
    int64_t covered = 0;
    uint32_t given = 0;
    for (int64_t s = FloorDiv(from, d); s * d < to; ++s) {
        covered += std::min(to, (s + 1) * d) - std::max(from, s * d);
        const auto upTo = uint32_t((2 * covered * ResampleWeightOne + length) / (2 * length));
        if (upTo > given)
            taps.push_back({int32_t(s), upTo - given});
        given = upTo;
    }
}

} // namespace

TResampleAxis StretchedAxis(int sourceSize, int targetSize)
{
    return {sourceSize, targetSize, sourceSize, std::max(targetSize, 1)};
}

int32_t NearestTap(const TResampleAxis& axis, int i)
{
    return int32_t(std::clamp<int64_t>(FloorDiv(Centre(axis, i), 2 * axis.ScaleDenominator), 0, axis.SourceSize - 1));
}

TResampleTaps SmoothTaps(const TResampleAxis& axis, int first, int count)
{
    TResampleTaps result;
    if (axis.SourceSize <= 0 || count <= 0)
        return result;
    const bool enlarging = axis.ScaleNumerator <= axis.ScaleDenominator;
    std::vector<std::vector<TTap>> each(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::vector<TTap>& taps = each[size_t(i)];
        if (enlarging)
            LinearTaps(axis, first + i, taps);
        else
            BoxTaps(axis, first + i, taps);
        result.Taps = std::max(result.Taps, int(taps.size()));
    }
    result.Index.reserve(size_t(count) * size_t(result.Taps));
    result.Weight.reserve(size_t(count) * size_t(result.Taps));
    for (const std::vector<TTap>& taps : each)
        for (int t = 0; t < result.Taps; ++t) {
            const bool real = t < int(taps.size());
            result.Index.push_back(real ? taps[size_t(t)].Index : taps.back().Index);
            result.Weight.push_back(uint16_t(real ? taps[size_t(t)].Weight : 0));
        }
    return result;
}

std::vector<TPixel> ResampleKeyedStrip(TConstPixelView strip, TPixel key, int frames, int cell)
{
    const int size = strip.Height;
    std::vector<TPixel> scaled(size_t(frames) * size_t(std::max(cell, 0)) * size_t(std::max(cell, 0)), key);
    if (size <= 0 || cell <= 0 || strip.Width < frames * size)
        return scaled;
    const size_t stride = size_t(frames) * size_t(cell);
    if (cell == size) {
        for (int y = 0; y < cell; ++y)
            std::copy(strip.Row(y), strip.Row(y) + stride, scaled.begin() + std::ptrdiff_t(size_t(y) * stride));
        return scaled;
    }
    const TResampleTaps taps = SmoothTaps(StretchedAxis(size, cell), 0, cell);
    const size_t n = size_t(taps.Taps);
    constexpr uint64_t whole = uint64_t(ResampleWeightOne) * ResampleWeightOne;
    for (int frame = 0; frame < frames; ++frame)
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                uint64_t opaque = 0, red = 0, green = 0, blue = 0;
                for (size_t ty = 0; ty < n; ++ty) {
                    const uint64_t wy = taps.Weight[size_t(y) * n + ty];
                    const TPixel* row = strip.Row(taps.Index[size_t(y) * n + ty]) + frame * size;
                    for (size_t tx = 0; tx < n; ++tx) {
                        const TPixel p = row[taps.Index[size_t(x) * n + tx]];
                        if (p == key)
                            continue;
                        const uint64_t w = wy * taps.Weight[size_t(x) * n + tx];
                        opaque += w;
                        red += w * (p >> 16 & 0xFF);
                        green += w * (p >> 8 & 0xFF);
                        blue += w * (p & 0xFF);
                    }
                }
                if (2 * opaque < whole)
                    continue; // stays the key
                const auto channel = [opaque](uint64_t sum) { return uint8_t((sum + opaque / 2) / opaque); };
                TPixel p = PixelFromRgb(channel(red), channel(green), channel(blue));
                // An average that happens to be the key would vanish: one level of blue off it shows.
                if (p == key)
                    p ^= 1;
                scaled[size_t(y) * stride + size_t(frame) * size_t(cell) + size_t(x)] = p;
            }
    return scaled;
}
