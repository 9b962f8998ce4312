#pragma once
// The six frames of a sweat drop beading up, as a strip of 64 x 64 squares.
// There is no alpha in the strip: every pixel outside the drop is the key
// colour, which the saver treats as transparent.
#include "Raster.h"

#include <array>
#include <vector>

#include "scene/Drops.h"

namespace pictures {

inline constexpr Rgb kKeyColour{252, 134, 254};
// The frames as the saver cuts them from the strip.
inline constexpr int kFrameSide = DropFrameSize;
inline constexpr int kFrameCount = DropFramesPerStrip;

// Where the drop of a frame lies in its square, and how many pixels it has.
// The saver positions drops by the middle of the square, so every drop is
// centred there; the counts and boxes are fixed, the shape is drawn to fit.
struct DropFrameLayout {
    int Pixels;
    int Left; // first column
    int Top;  // first row, counted from the top
    int Width;
    int Height;
    float Upper; // 0: a round bead; otherwise a running drop's exponent above its widest row
    bool Flash;  // drawn as a plain lighter silhouette
};

inline constexpr std::array<DropFrameLayout, kFrameCount> kDropFrames{{
    {96, 27, 28, 10, 10, 0.0f, false},
    {201, 25, 26, 15, 15, 0.0f, false},
    {201, 25, 26, 15, 15, 0.0f, true},
    {349, 22, 23, 20, 20, 0.0f, false},
    {1000, 17, 15, 30, 40, 1.9f, false},
    {1976, 12, 2, 40, 60, 1.9f, false},
}};

// kFrameSide * kFrameSide flags, row by row from the top; true inside the drop.
std::vector<bool> DropMask(int frame);
std::vector<bool> DropMask(const DropFrameLayout& layout);

// One frame, kFrameSide square, key colour around the drop. The layout form
// draws a drop of any size in that square (the icon has its own).
Raster DrawSweatFrame(int frame);
Raster DrawSweatFrame(const DropFrameLayout& layout);

// All frames left to right: kFrameSide * kFrameCount wide, kFrameSide high.
Raster DrawSweatStrip();

} // namespace pictures
