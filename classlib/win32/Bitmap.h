#pragma once
// Bitmaps and their canvas. Pixels live in 32-bit DIB sections that our own
// code draws into directly. Copying a bitmap shares its pixels until one side
// draws (copy on write), so handing a frame over costs nothing.
#include <windows.h>

#include <memory>
#include <string>

#include "Component.h"
#include "Graphics.h"
#include "Handles.h"
#include "classlib/portable/Pixels.h"

class TPixelStore;
class TBitmap;

// The header of 32-bit top-down pixels, Stride pixels to a row: how our pixel
// stores are made and how their rows reach a device.
BITMAPINFO TopDownBitmapInfo(ptrdiff_t stride, int height);

class TCanvas {
public:
    explicit TCanvas(TBitmap& owner) : FOwner(owner) {}

    // The colour of one pixel; CLR_INVALID outside the bitmap.
    TColor Pixels(int X, int Y) const;
    void SetPixel(int X, int Y, TColor Color);

private:
    TBitmap& FOwner;
};

class TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;

    int Width() const;
    int Height() const;
    // Resizing keeps the pixels that still fit, at the top left; new ones are black.
    void SetWidth(int width) { Resize(width, Height()); }
    void SetHeight(int height) { Resize(Width(), height); }
    TCanvas* Canvas() { return &FCanvas; }

    // Loads the bitmap resource name of the module; a missing one raises
    // EResNotFound with "%s リソースが見つかりません".
    void LoadFromResourceName(HINSTANCE Instance, const std::string& Name);
    // Takes Source's size and pixels; both share them until one draws.
    void Assign(const TBitmap* Source);

    // Reading the pixels never copies; asking to change them makes them this bitmap's own first.
    TConstPixelView View() const;
    TPixelView MutableView();

private:
    void Resize(int width, int height);

    // The size is kept apart from the pixels: a bitmap 0 pixels high still has its width.
    int FWidth = 0;
    int FHeight = 0;
    std::shared_ptr<TPixelStore> FStore;
    TCanvas FCanvas;
};
