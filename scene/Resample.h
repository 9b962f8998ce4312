#pragma once
// Scaling a picture along one axis at a time, in whole numbers so that every
// front gives the same pixels: where each target pixel's centre falls in the
// source, the source pixel nearest it, or the smooth rule's source pixels and
// weights (enlarging: the two nearest, linearly; shrinking: every source pixel
// under the target pixel, by how much of it each covers). Portable.
#include <cstdint>
#include <vector>

#include "classlib/portable/Pixels.h"

// A weight of 1 in the smooth rule's tables. Twelve bits keep a pixel's sum
// over both axes (255 << 24 at most) in 32 bits and its error well under a
// level.
constexpr int ResampleWeightBits = 12;
constexpr uint32_t ResampleWeightOne = 1u << ResampleWeightBits;

// How sourceSize pixels lie over targetSize: Scale source pixels per target
// pixel (ScaleNumerator / ScaleDenominator), both centres at the same point,
// so that a scale other than sourceSize / targetSize cuts the source's ends
// (or leaves the target's, clamped to the source's edge pixels).
struct TResampleAxis {
    int SourceSize = 0;
    int TargetSize = 0;
    int64_t ScaleNumerator = 0;
    int64_t ScaleDenominator = 1;
};

// The source fills the target: sourceSize / targetSize.
TResampleAxis StretchedAxis(int sourceSize, int targetSize);

// The source pixel under target pixel i's centre (clamped to the source).
int32_t NearestTap(const TResampleAxis& axis, int i);

// The smooth rule's taps for target pixels first .. first + count - 1: Taps
// source pixels each (Index) with their weights (Weight, in
// 1 / ResampleWeightOne, adding up to one); a pixel that needs fewer repeats
// its last index with weight 0, so that every pixel has the same number.
struct TResampleTaps {
    int Taps = 0;
    std::vector<int32_t> Index;   // Taps per target pixel
    std::vector<uint16_t> Weight; // Taps per target pixel
};
TResampleTaps SmoothTaps(const TResampleAxis& axis, int first, int count);

// The frames of a strip (frames squares of its height side by side, the key
// colour transparent) scaled to squares of cell pixels by the smooth rule,
// each frame on its own: a pixel's colour is interpolated (or averaged) over
// the opaque source pixels only, so that no key colour bleeds into it, and it
// is opaque where the opaque pixels weigh at least half, so that the outline
// stays crisp. At the strip's own size the frames are unchanged. frames *
// cell by cell pixels, row after row.
std::vector<TPixel> ResampleKeyedStrip(TConstPixelView strip, TPixel key, int frames, int cell);
