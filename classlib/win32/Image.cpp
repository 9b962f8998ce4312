#include "Image.h"

#include <algorithm>

#include "LayoutContext.h"

TImage::TImage(TComponent* Owner) : TGraphicControl(Owner)
{
    FPicture.OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::PictureChanged()
{
    // With AutoSize the control takes the picture's size.
    if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0 &&
        (FPicture.Width() != Width() || FPicture.Height() != Height()))
        SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    // A new frame reaches the screen now, without a round of WM_PAINT.
    Repaint();
}

bool TImage::Opaque() const
{
    const TBitmap* bitmap = FPicture.Bitmap();
    if (!bitmap)
        return false;
    const TConstPixelView view = bitmap->View();
    return view.Pixels && view.Width >= Width() && view.Height >= Height();
}

void TImage::Paint(HDC dc)
{
    const TBitmap* bitmap = FPicture.Bitmap();
    if (!bitmap)
        return;
    const TConstPixelView view = bitmap->View();
    if (!view.Pixels)
        return;
    // A picture larger than the control shows its top-left part: the first
    // rows of a top-down DIB, as wide as the control.
    const int width = std::min(view.Width, Width());
    const int height = std::min(view.Height, Height());
    if (width <= 0 || height <= 0)
        return;
    const BITMAPINFO info = TopDownBitmapInfo(view.Stride, height);
    // One blit from our own memory; no memory DC needed.
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), view.Pixels, &info, DIB_RGB_COLORS);
}

bool TImage::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "AutoSize")
        FAutoSize = context.Boolean(property);
    else
        return TGraphicControl::ReadProperty(property, context);
    return true;
}
