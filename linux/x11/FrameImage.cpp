#include "linux/x11/FrameImage.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <new>
#include <string>

#include "classlib/portable/Exception.h"
#include "linux/x11/XErrors.h"

namespace {

TPixelFormat FormatOf(const XImage* image)
{
    return {image->bits_per_pixel, uint32_t(image->red_mask), uint32_t(image->green_mask), uint32_t(image->blue_mask),
            image->byte_order == MSBFirst};
}

} // namespace

TFrameImage::TFrameImage(Display* display, Visual* visual, int depth, int width, int height, bool tryShared)
    : FDisplay(display)
{
    if (tryShared && XShmQueryExtension(display))
        FShared = AttachShared(visual, depth, width, height);
    if (!FShared) {
        FImage = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(width), unsigned(height),
                              32, 0);
        if (!FImage)
            throw Exception("cannot make an image of " + std::to_string(width) + " x " + std::to_string(height));
        // XDestroyImage frees the pixels with free().
        FImage->data = static_cast<char*>(std::calloc(size_t(FImage->bytes_per_line), size_t(height)));
        if (!FImage->data) {
            XDestroyImage(FImage);
            throw Exception("out of memory for a frame of " + std::to_string(width) + " x " + std::to_string(height));
        }
    }
    FFormat = FormatOf(FImage);
    if (IsComposedLayout(FFormat) && FImage->bytes_per_line % 4 == 0)
        return;
    if (!CanConvertTo(FFormat)) {
        const int bits = FImage->bits_per_pixel;
        Release();
        throw Exception("the display's TrueColor pixels of " + std::to_string(bits) +
                        " bits are of a layout the program cannot draw");
    }
    try {
        FComposed.resize(size_t(width) * size_t(height));
    } catch (const std::bad_alloc&) {
        Release();
        throw Exception("out of memory for a frame of " + std::to_string(width) + " x " + std::to_string(height));
    }
}

bool TFrameImage::AttachShared(Visual* visual, int depth, int width, int height)
{
    XImage* image = XShmCreateImage(FDisplay, visual, unsigned(depth), ZPixmap, nullptr, &FSegment, unsigned(width),
                                    unsigned(height));
    if (!image)
        return false;
    FSegment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    if (FSegment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    FSegment.shmaddr = static_cast<char*>(shmat(FSegment.shmid, nullptr, 0));
    if (FSegment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(FSegment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    image->data = FSegment.shmaddr;
    FSegment.readOnly = False;
    TakeXErrors();
    XShmAttach(FDisplay, &FSegment);
    XSync(FDisplay, False);
    // Marked for removal now that both sides hold it: the kernel frees it as
    // the last one lets go, however this process ends.
    shmctl(FSegment.shmid, IPC_RMID, nullptr);
    if (TakeXErrors().Count > 0) { // a server that cannot reach our memory
        shmdt(FSegment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    FImage = image;
    return true;
}

TFrameImage::~TFrameImage()
{
    Release();
}

void TFrameImage::Release()
{
    if (!FImage)
        return;
    if (FShared) {
        XShmDetach(FDisplay, &FSegment);
        XSync(FDisplay, False);
        shmdt(FSegment.shmaddr);
        FImage->data = nullptr;
    }
    XDestroyImage(FImage);
    FImage = nullptr;
}

TPixelView TFrameImage::View()
{
    if (Converted())
        return {FComposed.data(), FImage->width, FImage->height, FImage->width};
    return {reinterpret_cast<TPixel*>(FImage->data), FImage->width, FImage->height, FImage->bytes_per_line / 4};
}

void TFrameImage::Put(Drawable drawable, GC gc, const TPixelRect& r, int left, int top) const
{
    if (Converted())
        ConvertPixels(TConstPixelView(FComposed.data(), FImage->width, FImage->height, FImage->width), r, FFormat,
                      reinterpret_cast<uint8_t*>(FImage->data), FImage->bytes_per_line);
    if (FShared)
        XShmPutImage(FDisplay, drawable, gc, FImage, r.Left, r.Top, left + r.Left, top + r.Top, unsigned(r.Width()),
                     unsigned(r.Height()), False);
    else
        XPutImage(FDisplay, drawable, gc, FImage, r.Left, r.Top, left + r.Left, top + r.Top, unsigned(r.Width()),
                  unsigned(r.Height()));
}
