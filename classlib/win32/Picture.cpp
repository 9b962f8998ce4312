#include "Picture.h"

void TPicture::Assign(const TBitmap* Source)
{
    FLinked = nullptr;
    if (!FBitmap)
        FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(Source);
    Changed();
}

void TPicture::Link(const TBitmap* Source)
{
    FLinked = Source;
    if (!Source)
        FBitmap.reset();
    Changed();
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}
