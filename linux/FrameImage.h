#pragma once
// The frame that the window shows, as an XImage in the X server's pixel
// layout, so that the portable composer draws straight into what is sent. In
// a shared-memory segment where the server offers MIT-SHM and can attach it,
// in ordinary memory sent with XPutImage otherwise (a remote display).
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "classlib/portable/Pixels.h"

class TFrameImage {
public:
    // Throws Exception when the visual does not store pixels as 0x00RRGGBB
    // in 32 bits, the layout the composer draws.
    TFrameImage(Display* display, Visual* visual, int depth, int width, int height, bool tryShared);
    ~TFrameImage();
    TFrameImage(const TFrameImage&) = delete;
    TFrameImage& operator=(const TFrameImage&) = delete;

    TPixelView View() const;
    bool Shared() const { return FShared; }

    // Sends the part r of the frame to the same place in the drawable.
    void Put(Drawable drawable, GC gc, const TPixelRect& r) const;

private:
    void Release();
    bool AttachShared(Visual* visual, int depth, int width, int height);

    Display* FDisplay;
    XImage* FImage = nullptr;
    XShmSegmentInfo FSegment{};
    bool FShared = false;
};
