#include "ImageList.h"

void TImageList::SetWidth(int width)
{
    FWidth = width;
    FImages.clear();
    FStrips.clear();
}

void TImageList::SetHeight(int height)
{
    FHeight = height;
    FImages.clear();
    FStrips.clear();
}

int TImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    const int first = Count();
    if (!Image || FWidth <= 0 || FHeight <= 0)
        return first;
    FStrips.push_back(std::make_unique<TBitmap>());
    FStrips.back()->Assign(Image);
    const COLORREF key = ColorToRGB(MaskColor);
    for (int left = 0; left + FWidth <= Image->Width(); left += FWidth)
        FImages.push_back({FStrips.size() - 1, left, PixelFromRgb(GetRValue(key), GetGValue(key), GetBValue(key))});
    return first;
}

TConstPixelView TImageList::ImageView(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    const TEntry& image = FImages[size_t(Index)];
    return FStrips[image.Strip]->View().Part(image.Left, 0, FWidth, FHeight);
}

TPixel TImageList::ImageKey(int Index) const
{
    return Index >= 0 && Index < Count() ? FImages[size_t(Index)].Key : 0;
}
