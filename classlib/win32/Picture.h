#pragma once
// A picture: what an image control shows.
#include <memory>

#include "Bitmap.h"
#include "Events.h"

class TPicture : public TPersistent {
public:
    // The bitmap shown: the picture's own, or the linked one.
    const TBitmap* Bitmap() const { return FLinked ? FLinked : FBitmap.get(); }
    int Width() const { return Bitmap() ? Bitmap()->Width() : 0; }
    int Height() const { return Bitmap() ? Bitmap()->Height() : 0; }
    // Shows a copy of Source: later drawing on Source does not change it.
    void Assign(const TBitmap* Source);
    // Shows Source itself, not a copy, until the next Assign or Link: what is
    // drawn on Source shows at the next paint, so a frame composed in place
    // needs no hand-over. Source must outlive the link; Link(nullptr) ends it.
    void Link(const TBitmap* Source);

    TNotifyEvent OnChange;

private:
    void Changed();

    std::unique_ptr<TBitmap> FBitmap;
    const TBitmap* FLinked = nullptr;
};
