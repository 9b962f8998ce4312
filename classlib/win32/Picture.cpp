#include "Picture.h"

TBitmap* TPicture::Bitmap()
{
    if (!FBitmap)
        FBitmap = std::make_unique<TBitmap>();
    return FBitmap.get();
}

void TPicture::Assign(const TBitmap* Source)
{
    Bitmap()->Assign(Source);
    if (OnChange)
        OnChange(this);
}
