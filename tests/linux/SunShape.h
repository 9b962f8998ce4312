#pragma once
// The shape of the picture's sun as a frame shows it: its disc found by its
// colour (near white, where the sky and its glow are orange), its height from
// its top and bottom rows, its width from the curve of its left outline (the
// right one may lie beyond a portrait window's edge), fitted as an ellipse's.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "classlib/portable/Pixels.h"

// Width : height of the sun's disc, or none where the frame shows no sun.
inline std::optional<double> SunAspect(const std::vector<TPixel>& frame, int width, int height)
{
    const auto sun = [&](int x, int y) {
        const TPixel p = frame[size_t(y) * size_t(width) + size_t(x)];
        return (p >> 16 & 0xFF) >= 240 && (p >> 8 & 0xFF) >= 220 && (p & 0xFF) >= 200;
    };
    // The row with most of the disc, and its longest run.
    int middle = -1, runLeft = 0, runRight = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width;) {
            if (!sun(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && sun(end, y))
                ++end;
            if (middle < 0 || end - x > runRight - runLeft) {
                middle = y;
                runLeft = x;
                runRight = end;
            }
            x = end;
        }
    if (middle < 0 || runRight - runLeft < 8)
        return std::nullopt;
    // The disc's rows: those above and below the middle with a pixel of it
    // inside the middle's run; each row's left outline.
    const auto leftEdge = [&](int y) -> std::optional<int> {
        for (int x = runLeft; x < runRight; ++x)
            if (sun(x, y)) {
                while (x > 0 && sun(x - 1, y))
                    --x;
                return x;
            }
        return std::nullopt;
    };
    int top = middle, bottom = middle;
    while (top > 0 && leftEdge(top - 1))
        --top;
    while (bottom + 1 < height && leftEdge(bottom + 1))
        ++bottom;
    const double centre = (top + bottom + 1) / 2.0, halfHeight = (bottom - top + 1) / 2.0;
    // The left outline at row centre y lies at centreX - a * sqrt(1 - (dy / b)^2): a by least squares.
    double n = 0, sumS = 0, sumX = 0, sumSS = 0, sumSX = 0;
    for (int y = top; y <= bottom; ++y) {
        const double dy = (y + 0.5 - centre) / halfHeight;
        if (std::abs(dy) > 0.8)
            continue;
        const double s = std::sqrt(1 - dy * dy), x = *leftEdge(y);
        n += 1;
        sumS += s;
        sumX += x;
        sumSS += s * s;
        sumSX += s * x;
    }
    const double spread = n * sumSS - sumS * sumS;
    if (n < 4 || spread <= 0)
        return std::nullopt;
    const double halfWidth = -(n * sumSX - sumS * sumX) / spread;
    return halfWidth / halfHeight;
}
