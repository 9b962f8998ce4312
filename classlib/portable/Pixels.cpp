#include "Pixels.h"

#include <algorithm>
#include <cstring>

namespace {

// The part of a sprite of size width x height placed at (x, y) that lies
// inside a target of targetWidth x targetHeight.
struct TClip {
    int SourceX, SourceY, TargetX, TargetY, Width, Height;
};

bool Clip(int width, int height, int targetWidth, int targetHeight, int x, int y, TClip& clip)
{
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, targetWidth);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, targetHeight);
    if (right <= left || bottom <= top)
        return false;
    clip = {left - x, top - y, left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
    return true;
}

} // namespace

TConstPixelView TConstPixelView::Part(int x, int y, int width, int height) const
{
    TClip clip;
    if (!Clip(width, height, Width, Height, x, y, clip))
        return {};
    return {Pixels + clip.TargetY * Stride + clip.TargetX, clip.Width, clip.Height, Stride};
}

void DrawPixels(TConstPixelView source, TPixelView target, int x, int y)
{
    TClip clip;
    if (!Clip(source.Width, source.Height, target.Width, target.Height, x, y, clip))
        return;
    for (int row = 0; row < clip.Height; ++row)
        std::memcpy(target.Row(clip.TargetY + row) + clip.TargetX, source.Row(clip.SourceY + row) + clip.SourceX,
                    size_t(clip.Width) * sizeof(TPixel));
}

void StretchNearest(TConstPixelView source, TPixelView target)
{
    StretchNearest(source, target, 0, 0, target.Width, target.Height);
}

void StretchNearest(TConstPixelView source, TPixelView target, int left, int top, int width, int height)
{
    if (source.Width <= 0 || source.Height <= 0 || width <= 0 || height <= 0)
        return;
    TClip clip;
    if (!Clip(width, height, target.Width, target.Height, left, top, clip))
        return;
    // Scaling happens once per window; the column table keeps the inner loop a plain gather.
    std::vector<int> columns(static_cast<size_t>(clip.Width));
    for (int x = 0; x < clip.Width; ++x)
        columns[size_t(x)] = NearestSource(clip.SourceX + x, width, source.Width);
    for (int y = 0; y < clip.Height; ++y) {
        const TPixel* from = source.Row(NearestSource(clip.SourceY + y, height, source.Height));
        TPixel* to = target.Row(clip.TargetY + y) + clip.TargetX;
        for (int x = 0; x < clip.Width; ++x)
            to[x] = from[columns[size_t(x)]];
    }
}

namespace {

template <bool Keeping>
void DrawMaskedRows(TConstPixelView sprite, TPixel key, TPixelView target, int x, int y, TPixel* under)
{
    TClip clip;
    if (!Clip(sprite.Width, sprite.Height, target.Width, target.Height, x, y, clip))
        return;
    // Every pixel is stored, the old one where the key is: a select instead
    // of a branch per pixel. Runs of four pixels with their loads ahead of
    // their stores let the compiler use vector compares and blends even at
    // -O2, where it would not split a loop of unknown length; two runs per
    // step keep two vectors in flight. The old pixels are kept from the same
    // loads.
    constexpr int run = 4;
    const auto drawRun = [key](const TPixel* from, TPixel* to, TPixel* kept, int column) {
        TPixel source[run], old[run];
        for (int i = 0; i < run; ++i) {
            source[i] = from[column + i];
            old[i] = to[column + i];
        }
        if constexpr (Keeping)
            for (int i = 0; i < run; ++i)
                kept[column + i] = old[i];
        for (int i = 0; i < run; ++i)
            to[column + i] = source[i] != key ? source[i] : old[i];
    };
    for (int row = 0; row < clip.Height; ++row) {
        const TPixel* from = sprite.Row(clip.SourceY + row) + clip.SourceX;
        TPixel* to = target.Row(clip.TargetY + row) + clip.TargetX;
        TPixel* kept = nullptr;
        if constexpr (Keeping)
            kept = under + size_t(row) * size_t(clip.Width);
        int column = 0;
        for (; column + 2 * run <= clip.Width; column += 2 * run) {
            drawRun(from, to, kept, column);
            drawRun(from, to, kept, column + run);
        }
        if (column + run <= clip.Width) {
            drawRun(from, to, kept, column);
            column += run;
        }
        for (; column < clip.Width; ++column) {
            if constexpr (Keeping)
                kept[column] = to[column];
            to[column] = from[column] != key ? from[column] : to[column];
        }
    }
}

} // namespace

void DrawMasked(TConstPixelView sprite, TPixel key, TPixelView target, int x, int y)
{
    DrawMaskedRows<false>(sprite, key, target, x, y, nullptr);
}

void DrawMaskedKeepingUnder(TConstPixelView sprite, TPixel key, TPixelView target, int x, int y, TPixel* under)
{
    DrawMaskedRows<true>(sprite, key, target, x, y, under);
}
