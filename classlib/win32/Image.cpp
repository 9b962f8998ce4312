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
    PaintPart(dc, RECT{0, 0, Width(), Height()});
}

void TImage::PaintPart(HDC dc, const RECT& part)
{
    const TBitmap* bitmap = FPicture.Bitmap();
    if (!bitmap)
        return;
    const TConstPixelView view = bitmap->View();
    if (!view.Pixels)
        return;
    // A picture larger than the control shows its top-left part.
    const int left = std::max<int>(part.left, 0);
    const int top = std::max<int>(part.top, 0);
    const int right = std::min<int>({part.right, view.Width, Width()});
    const int bottom = std::min<int>({part.bottom, view.Height, Height()});
    if (right <= left || bottom <= top)
        return;
    // One blit from our own memory, its rows starting at the part's top row;
    // no memory DC needed.
    const int height = bottom - top;
    const BITMAPINFO info = TopDownBitmapInfo(view.Stride, height);
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(height), left, 0, 0,
                      static_cast<UINT>(height), view.Row(top), &info, DIB_RGB_COLORS);
}

bool TImage::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "AutoSize")
        FAutoSize = context.Boolean(property);
    else
        return TGraphicControl::ReadProperty(property, context);
    return true;
}
