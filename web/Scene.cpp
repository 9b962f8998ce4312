// The drops in a browser: the portable scene behind the few functions that
// the page's script calls. The script sizes, presents and schedules; the
// drawing is the core's.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "scene/DropCount.h"
#include "scene/DropScene.h"
#include "scene/EmbeddedPictures.h"

namespace {

// The largest frame the page draws; the page enlarges it to a larger window.
// No side above 4096, which every browser's canvas and GPU texture takes, and
// no more pixels than a 3840 x 2160 display: the biggest common screen stays
// sharp, a tick costs what it costs there, and the two frames (33 MB each)
// stay far below the 2 GB that the engine's memory can grow to.
constexpr int MaxCanvasSide = 4096;
constexpr int MaxCanvasPixels = 3840 * 2160;

// The frames come from malloc, which says null when memory cannot grow: the
// engine has no exceptions, so operator new would abort the whole page.
struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TMallocated = std::unique_ptr<T[], TFree>;
template <typename T> TMallocated<T> Allocate(size_t count)
{
    return TMallocated<T>(static_cast<T*>(std::malloc(count * sizeof(T))));
}

// The canvas takes bytes R, G, B, A; the core composes 0x00RRGGBB.
uint32_t CanvasPixel(TPixel pixel)
{
    return 0xFF000000u | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu) | (pixel & 0xFFu) << 16;
}

class TWebScene {
public:
    TWebScene(int count, uint32_t seed, TFit fit)
        : FCount(std::clamp(count, FewestDrops, MaxDrops)),
          FScene(FPictures.Background.View(), {FPictures.SweatStrip.View()}, {FCount}, seed, {TScaling::Smooth, fit})
    {
    }

    int Count() const { return FCount; }

    // False, with no frame, where the size is above the cap or memory runs out.
    bool Resize(int width, int height, int cell)
    {
        // The old frames go first: never two of each in memory.
        FFrame = {};
        FCanvas = {};
        FWidth = FHeight = 0;
        FChanged.clear();
        if (width < 1 || height < 1 || width > MaxCanvasSide || height > MaxCanvasSide ||
            int64_t(width) * height > MaxCanvasPixels)
            return false;
        const size_t pixels = size_t(width) * size_t(height);
        FFrame = Allocate<TPixel>(pixels);
        FCanvas = Allocate<uint32_t>(pixels);
        if (!FFrame || !FCanvas) {
            FFrame = {};
            FCanvas = {};
            return false;
        }
        FWidth = width;
        FHeight = height;
        FScene.Resize(View(), cell);
        FChanged.assign({0, 0, width, height});
        ToCanvas({0, 0, width, height});
        return true;
    }

    int Tick()
    {
        FChanged.clear();
        if (!FFrame)
            return 0;
        for (const TPixelRect& r : FScene.Tick(View())) {
            ToCanvas(r);
            FChanged.insert(FChanged.end(), {r.Left, r.Top, r.Width(), r.Height()});
        }
        return int(FChanged.size() / 4);
    }

    const uint32_t* Canvas() const { return FCanvas.get(); }
    const int32_t* Changed() const { return FChanged.data(); }

private:
    TPixelView View() { return {FFrame.get(), FWidth, FHeight, FWidth}; }

    void ToCanvas(const TPixelRect& r)
    {
        for (int y = r.Top; y < r.Bottom; ++y) {
            const size_t row = size_t(y) * size_t(FWidth);
            std::transform(&FFrame[row + size_t(r.Left)], &FFrame[row + size_t(r.Right)],
                           &FCanvas[row + size_t(r.Left)], CanvasPixel);
        }
    }

    const TEmbeddedPictures FPictures = DecodeEmbeddedPictures();
    const int FCount;
    TDropScene FScene;
    TMallocated<TPixel> FFrame;
    TMallocated<uint32_t> FCanvas;
    std::vector<int32_t> FChanged; // left, top, width, height of each changed rectangle
    int FWidth = 0, FHeight = 0;
};

std::unique_ptr<TWebScene> scene;

} // namespace

extern "C" {

// What the page needs to know of the drops, so that it writes none of it down.
EMSCRIPTEN_KEEPALIVE int portena_default_count()
{
    return DefaultDropCount;
}
EMSCRIPTEN_KEEPALIVE int portena_min_count()
{
    return FewestDrops;
}
EMSCRIPTEN_KEEPALIVE int portena_max_count()
{
    return MaxDrops;
}
// The count that a setting's text (UTF-8, length bytes) asks for, by the rule
// that every front shares: the default where it is not a number.
EMSCRIPTEN_KEEPALIVE int portena_count_from_text(const char* text, int length)
{
    if (text == nullptr || length < 0)
        return DefaultDropCount;
    return ReadDropCount({text, size_t(length)}).value_or(DefaultDropCount);
}
EMSCRIPTEN_KEEPALIVE int portena_tick_milliseconds()
{
    return TickMilliseconds;
}
EMSCRIPTEN_KEEPALIVE int portena_max_canvas_side()
{
    return MaxCanvasSide;
}
EMSCRIPTEN_KEEPALIVE int portena_max_canvas_pixels()
{
    return MaxCanvasPixels;
}
// A drop's cell in CSS pixels, and the largest cell in canvas pixels.
EMSCRIPTEN_KEEPALIVE int portena_drop_frame_size()
{
    return DropFrameSize;
}
EMSCRIPTEN_KEEPALIVE int portena_max_drop_cell()
{
    return MaxDropCell;
}

// A new scene of count drops (clamped to FewestDrops..MaxDrops), the picture
// stretched to the canvas or (stretch 0) covering it in its own shape;
// returns the count. The frame exists once portena_resize gives it a size.
EMSCRIPTEN_KEEPALIVE int portena_start(int count, uint32_t seed, int stretch)
{
    scene.reset();
    scene = std::make_unique<TWebScene>(count, seed, stretch ? TFit::Stretch : TFit::Cover);
    return scene->Count();
}

// The picture scaled to the new size, the drops reseeded, each drawn in a
// cell of that many canvas pixels (the drop frame's size times the canvas
// pixels per CSS pixel): the whole frame changed. Returns 0, keeping no
// frame, for a size above the cap or where memory cannot grow for it; ticks
// then change nothing.
EMSCRIPTEN_KEEPALIVE int portena_resize(int width, int height, int cell)
{
    return scene->Resize(width, height, cell) ? 1 : 0;
}

// One tick; returns how many rectangles changed.
EMSCRIPTEN_KEEPALIVE int portena_tick()
{
    return scene->Tick();
}

// The frame in the canvas's byte order, and the changed rectangles (left,
// top, width, height each) of the last resize or tick. Valid until the next
// call: memory may grow and move.
EMSCRIPTEN_KEEPALIVE const uint32_t* portena_canvas()
{
    return scene->Canvas();
}
EMSCRIPTEN_KEEPALIVE const int32_t* portena_changed()
{
    return scene->Changed();
}
}
