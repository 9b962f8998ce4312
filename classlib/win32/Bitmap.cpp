#include "Bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Resources.h"
#include "classlib/portable/BmpDecoding.h"
#include "classlib/portable/Exception.h"

BITMAPINFO TopDownBitmapInfo(ptrdiff_t stride, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(stride);
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The pixels of a bitmap: a 32-bit top-down DIB section.
class TPixelStore {
public:
    TPixelStore(int width, int height) : FWidth(width), FHeight(height)
    {
        const BITMAPINFO info = TopDownBitmapInfo(width, height);
        void* bits = nullptr;
        FBitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!FBitmap || !bits)
            throw Exception("ビットマップを作成できません");
        FPixels = static_cast<TPixel*>(bits);
    }
    TPixelView View() const { return {FPixels, FWidth, FHeight, FWidth}; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    int FWidth;
    int FHeight;
    TBitmapHandle FBitmap;
    TPixel* FPixels = nullptr;
};

namespace {

// Each store is freed with the last bitmap that holds it: a frame composed in
// place needs no spare, and nothing of the start-up stays behind.
std::shared_ptr<TPixelStore> AcquireStore(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    return std::make_shared<TPixelStore>(width, height);
}

TColor ColorOfPixel(TPixel pixel)
{
    return static_cast<TColor>(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
}

TPixel PixelOfColor(TColor color)
{
    const COLORREF rgb = ColorToRGB(color);
    return PixelFromRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

} // namespace

TBitmap::TBitmap() : FCanvas(*this) {}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const
{
    return FWidth;
}

int TBitmap::Height() const
{
    return FHeight;
}

TConstPixelView TBitmap::View() const
{
    return FStore ? TConstPixelView(FStore->View()) : TConstPixelView();
}

TPixelView TBitmap::MutableView()
{
    if (!FStore)
        return {};
    if (FStore.use_count() > 1) {
        auto own = AcquireStore(FStore->Width(), FStore->Height());
        const TPixelView from = FStore->View();
        std::memcpy(own->View().Pixels, from.Pixels, size_t(from.Width) * size_t(from.Height) * sizeof(TPixel));
        FStore = std::move(own);
    }
    return FStore->View();
}

void TBitmap::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height())
        return;
    FWidth = width;
    FHeight = height;
    auto resized = AcquireStore(width, height);
    if (resized) {
        const TPixelView to = resized->View();
        std::fill(to.Pixels, to.Pixels + size_t(width) * size_t(height), TPixel(0));
        DrawPixels(View(), to, 0, 0);
    }
    FStore = std::move(resized);
}

void TBitmap::Assign(const TBitmap* Source)
{
    if (Source && Source != this) {
        FStore = Source->FStore;
        FWidth = Source->FWidth;
        FHeight = Source->FHeight;
    }
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const std::string& Name)
{
    const TDecodedPicture picture =
        DecodeBitmapResource(ResourceData(Instance, Name, MAKEINTRESOURCEW(2) /* RT_BITMAP */));
    auto store = AcquireStore(picture.Width, picture.Height);
    std::memcpy(store->View().Pixels, picture.Pixels.data(), picture.Pixels.size() * sizeof(TPixel));
    FStore = std::move(store);
    FWidth = picture.Width;
    FHeight = picture.Height;
}

TColor TCanvas::Pixels(int X, int Y) const
{
    const TConstPixelView view = FOwner.View();
    if (X < 0 || Y < 0 || X >= view.Width || Y >= view.Height)
        return static_cast<TColor>(CLR_INVALID);
    return ColorOfPixel(view.Row(Y)[X]);
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    const TPixelView view = FOwner.MutableView();
    if (X >= 0 && Y >= 0 && X < view.Width && Y < view.Height)
        view.Row(Y)[X] = PixelOfColor(Color);
}
