// The drops in a browser: the portable scene behind the few functions that
// the page's script calls. The script sizes, presents and schedules; the
// drawing is the core's.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "saver/DropScene.h"
#include "saver/EmbeddedPictures.h"

namespace {

// The canvas takes bytes R, G, B, A; the core composes 0x00RRGGBB.
uint32_t CanvasPixel(TPixel pixel)
{
    return 0xFF000000u | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu) | (pixel & 0xFFu) << 16;
}

class TWebScene {
public:
    TWebScene(int count, uint32_t seed)
        : FCount(std::clamp(count, 1, MaxDrops)),
          FScene(FPictures.Background.View(), {FPictures.SweatStrip.View()}, {FCount}, seed)
    {
    }

    int Count() const { return FCount; }

    void Resize(int width, int height)
    {
        // The old frames go first: never two of each in memory.
        FFrame = {};
        FCanvas = {};
        FFrame.resize(size_t(width) * size_t(height));
        FCanvas.resize(FFrame.size());
        FWidth = width;
        FHeight = height;
        FScene.Resize(View());
        FChanged.assign({0, 0, width, height});
        ToCanvas({0, 0, width, height});
    }

    int Tick()
    {
        FChanged.clear();
        for (const TPixelRect& r : FScene.Tick(View())) {
            ToCanvas(r);
            FChanged.insert(FChanged.end(), {r.Left, r.Top, r.Width(), r.Height()});
        }
        return int(FChanged.size() / 4);
    }

    const uint32_t* Canvas() const { return FCanvas.data(); }
    const int32_t* Changed() const { return FChanged.data(); }

private:
    TPixelView View() { return {FFrame.data(), FWidth, FHeight, FWidth}; }

    void ToCanvas(const TPixelRect& r)
    {
        for (int y = r.Top; y < r.Bottom; ++y) {
            const size_t row = size_t(y) * size_t(FWidth);
            std::transform(FFrame.begin() + ptrdiff_t(row) + r.Left, FFrame.begin() + ptrdiff_t(row) + r.Right,
                           FCanvas.begin() + ptrdiff_t(row) + r.Left, CanvasPixel);
        }
    }

    const TEmbeddedPictures FPictures = DecodeEmbeddedPictures();
    const int FCount;
    TDropScene FScene;
    std::vector<TPixel> FFrame;
    std::vector<uint32_t> FCanvas;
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
EMSCRIPTEN_KEEPALIVE int portena_max_count()
{
    return MaxDrops;
}
EMSCRIPTEN_KEEPALIVE int portena_tick_milliseconds()
{
    return TickMilliseconds;
}

// A new scene of count drops (clamped to 1..MaxDrops); returns the count.
// The frame exists once portena_resize gives it a size.
EMSCRIPTEN_KEEPALIVE int portena_start(int count, uint32_t seed)
{
    scene.reset();
    scene = std::make_unique<TWebScene>(count, seed);
    return scene->Count();
}

// The picture scaled to the new size, the drops reseeded: the whole frame changed.
EMSCRIPTEN_KEEPALIVE void portena_resize(int width, int height)
{
    scene->Resize(std::max(width, 1), std::max(height, 1));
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
