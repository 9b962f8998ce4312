#pragma once
// A frame that the compositor reads: a wl_buffer over memory shared with it
// (a memfd), in the composer's own pixels (WL_SHM_FORMAT_XRGB8888 is
// 0x00RRGGBB in 32 bits). The compositor may read it from a commit until it
// lets it go (Busy() turns false): it is drawn into only then.
#include <wayland-client.h>

#include <functional>
#include <vector>

#include "classlib/portable/Pixels.h"

class TShmBuffer {
public:
    // Throws Exception when the memory cannot be had.
    TShmBuffer(wl_shm* shm, int width, int height);
    ~TShmBuffer();
    TShmBuffer(const TShmBuffer&) = delete;
    TShmBuffer& operator=(const TShmBuffer&) = delete;

    TPixelView View() const { return {FPixels, FWidth, FHeight, FWidth}; }
    wl_buffer* Buffer() const { return FBuffer; }
    bool Busy() const { return FBusy; }
    void Attach(wl_surface* surface); // busy until the compositor lets it go

    // What changed in the frame since this buffer was last drawn into: the
    // next one drawn into it copies these from the frame first.
    std::vector<TPixelRect> Behind;
    std::function<void()> Released; // called when the compositor lets it go

private:
    int FWidth, FHeight;
    TPixel* FPixels = nullptr;
    size_t FBytes = 0;
    wl_buffer* FBuffer = nullptr;
    bool FBusy = false;
};
