#pragma once
// The frame that the window shows, as an XImage in the X server's pixel
// layout. Where that is the composer's own (0x00RRGGBB in 32 bits) the
// composer draws straight into what is sent; for another TrueColor layout (8,
// 16 or 24 bits) it draws into a frame of its own, whose changed parts are
// converted before they are sent. The image lies in a shared-memory segment
// where the server offers MIT-SHM and can attach it, in ordinary memory sent
// with XPutImage otherwise (a remote display).
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

#include "classlib/portable/Pixels.h"
#include "linux/x11/PixelFormat.h"

class TFrameImage {
public:
    // The visual is TrueColor; throws Exception when its layout is none that
    // the frame can be converted to, or when there is no memory for it.
    TFrameImage(Display* display, Visual* visual, int depth, int width, int height, bool tryShared);
    ~TFrameImage();
    TFrameImage(const TFrameImage&) = delete;
    TFrameImage& operator=(const TFrameImage&) = delete;

    TPixelView View();
    bool Shared() const { return FShared; }
    bool Converted() const { return !FComposed.empty(); }

    // Sends the part r of the frame to the drawable, the frame's top-left
    // corner at (left, top) there.
    void Put(Drawable drawable, GC gc, const TPixelRect& r, int left, int top) const;

private:
    void Release();
    bool AttachShared(Visual* visual, int depth, int width, int height);

    Display* FDisplay;
    XImage* FImage = nullptr;
    XShmSegmentInfo FSegment{};
    bool FShared = false;
    TPixelFormat FFormat;
    std::vector<TPixel> FComposed; // the composer's frame, for a layout of another kind
};
