#pragma once
// TImageList: equal-sized images cut from picture strips, drawn with their
// key colour transparent.
#include <memory>
#include <vector>

#include "Bitmap.h"
#include "Component.h"

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* Owner) : TComponent(Owner) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Changing the size empties the list.
    void SetWidth(int width);
    void SetHeight(int height);
    int Count() const { return static_cast<int>(FImages.size()); }

    // Cuts Image into Width-wide images from left to right; pixels of exactly
    // MaskColor become transparent. Returns the index of the first one added.
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // Image Index's pixels and its transparent colour, for drawing of one's
    // own; an empty view for an index outside the list.
    TConstPixelView ImageView(int Index) const;
    TPixel ImageKey(int Index) const;

private:
    struct TEntry {
        size_t Strip;
        int Left;
        TPixel Key;
    };
    int FWidth = 16;
    int FHeight = 16;
    std::vector<std::unique_ptr<TBitmap>> FStrips; // copies that share the strips' pixels
    std::vector<TEntry> FImages;
};
