#include "Image.h"

#include "LayoutContext.h"

TImage::TImage(TComponent* Owner) : TGraphicControl(Owner)
{
    FPicture.OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::SetAutoSize(bool autoSize)
{
    FAutoSize = autoSize;
    PictureChanged();
}

void TImage::PictureChanged()
{
    // With AutoSize the control takes the picture's size.
    if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0 &&
        (FPicture.Width() != Width() || FPicture.Height() != Height()))
        SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    Invalidate();
}

void TImage::Paint(HDC dc)
{
    const TBitmap* bitmap = FPicture.Bitmap();
    if (!bitmap)
        return;
    const TConstPixelView view = bitmap->View();
    if (!view.Pixels)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(view.Stride);
    info.bmiHeader.biHeight = -view.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // One blit of the whole frame from our own memory; no memory DC needed.
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(view.Width), static_cast<DWORD>(view.Height), 0, 0, 0,
                      static_cast<UINT>(view.Height), view.Pixels, &info, DIB_RGB_COLORS);
}

bool TImage::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "AutoSize")
        FAutoSize = context.Boolean(property);
    else
        return TGraphicControl::ReadProperty(property, context);
    return true;
}
