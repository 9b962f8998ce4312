#pragma once
// Pixel buffers and the drawing the program does on them: copies, nearest-
// pixel scaling, sprites with a transparent key colour. Portable, so that it
// is tested natively; the Win32 side keeps the pixels in DIB sections.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One pixel as a 32-bit top-down DIB stores it: 0x00RRGGBB (blue in the lowest byte).
using TPixel = uint32_t;

constexpr TPixel PixelFromRgb(uint8_t r, uint8_t g, uint8_t b)
{
    return (TPixel(r) << 16) | (TPixel(g) << 8) | b;
}

// A rectangle of pixels, right and bottom edges excluded.
struct TPixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TPixelRect&) const = default;
};

// A rectangle of pixels somewhere in memory; Stride is in pixels.
struct TPixelView {
    TPixel* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    ptrdiff_t Stride = 0;
    TPixel* Row(int y) const { return Pixels + y * Stride; }
};

struct TConstPixelView {
    const TPixel* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    ptrdiff_t Stride = 0;
    TConstPixelView() = default;
    TConstPixelView(const TPixel* pixels, int width, int height, ptrdiff_t stride)
        : Pixels(pixels), Width(width), Height(height), Stride(stride)
    {
    }
    TConstPixelView(const TPixelView& view)
        : Pixels(view.Pixels), Width(view.Width), Height(view.Height), Stride(view.Stride)
    {
    }
    const TPixel* Row(int y) const { return Pixels + y * Stride; }
    // The part of the view in columns x..x+width-1 and rows y..y+height-1 (clipped).
    TConstPixelView Part(int x, int y, int width, int height) const;
};

// Copies source onto target with source's top-left corner at (x, y); what
// falls outside target is clipped.
void DrawPixels(TConstPixelView source, TPixelView target, int x, int y);

// Scales the whole source into the whole target, each target pixel taking the
// source pixel nearest to its centre: rows and columns are dropped or
// repeated, never blended.
void StretchNearest(TConstPixelView source, TPixelView target);
// The same into the rectangle (left, top, width, height) of target; what
// falls outside target is clipped.
void StretchNearest(TConstPixelView source, TPixelView target, int left, int top, int width, int height);

// The source column (or row) that target column x takes when sourceSize
// columns are scaled to targetSize.
inline int NearestSource(int x, int targetSize, int sourceSize)
{
    return static_cast<int>((int64_t(2 * x + 1) * sourceSize) / (int64_t(2) * targetSize));
}

// As DrawPixels, but pixels of exactly the key colour leave the target unchanged.
void DrawMasked(TConstPixelView sprite, TPixel key, TPixelView target, int x, int y);
// The same, keeping in under what the sprite covers as clipped, row after row
// with no gap, so that DrawPixels can put it back: no second pass over the
// target.
void DrawMaskedKeepingUnder(TConstPixelView sprite, TPixel key, TPixelView target, int x, int y, TPixel* under);
