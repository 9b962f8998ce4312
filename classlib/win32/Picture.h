#pragma once
// A picture: what an image control shows.
#include <memory>

#include "Bitmap.h"
#include "Events.h"

class TPicture : public TPersistent {
public:
    TBitmap* Bitmap();
    const TBitmap* Bitmap() const { return FBitmap.get(); }
    int Width() const { return FBitmap ? FBitmap->Width() : 0; }
    int Height() const { return FBitmap ? FBitmap->Height() : 0; }
    // Shows a copy of Source: later drawing on Source does not change it.
    void Assign(const TBitmap* Source);

    TNotifyEvent OnChange;

private:
    std::unique_ptr<TBitmap> FBitmap;
};
