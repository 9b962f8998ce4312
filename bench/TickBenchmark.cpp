// One tick of the sweat-drop animation natively, by the composition that the
// saver window runs: the cells drawn last put back from what they covered
// (the first frame drawn from the 640 x 480 picture by the placement's maps),
// the active drops' current frames drawn with the key
// colour transparent, each drop moved, the changed rectangles reported. Run
// beside a plain memcpy of a frame of the same size, which is what a tick cost
// when it copied the whole background; and the restore alone, from each
// cell's saved pixels and, as it once was, from a copy of the background
// scaled to the frame.
// Everything is allocated before the timed loop.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "saver/Composition.h"
#include "saver/Drops.h"
#include "saver/MonitorLayout.h"

namespace {

const TPixel Key = PixelFromRgb(252, 134, 254);

// Six frames of a growing filled oval on the key colour, like the real strip.
std::vector<TPixel> MakeStrip()
{
    std::vector<TPixel> strip(size_t(DropStripWidth) * DropFrameSize, Key);
    for (int frame = 0; frame < DropFramesPerStrip; ++frame) {
        const int rx = 8 + 3 * frame, ry = 10 + 4 * frame;
        for (int y = 0; y < DropFrameSize; ++y)
            for (int x = 0; x < DropFrameSize; ++x) {
                const int dx = x - 32, dy = y - 32;
                if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry)
                    strip[size_t(y * DropStripWidth + frame * DropFrameSize + x)] =
                        PixelFromRgb(40, 120, uint8_t(200 + frame));
            }
    }
    return strip;
}

struct TPicture {
    TPicture(int width, int height, TPixel fill)
        : Width(width), Height(height), Pixels(size_t(width) * size_t(height), fill)
    {
    }
    TPixelView View() { return {Pixels.data(), Width, Height, Width}; }
    int Width, Height;
    std::vector<TPixel> Pixels;
};

// The picture as loaded, of noise, so that no copy can take a shortcut.
TPicture MakePicture()
{
    TPicture picture(640, 480, 0);
    for (size_t i = 0; i < picture.Pixels.size(); ++i)
        picture.Pixels[i] = TPixel(i * 2654435761u) & 0xFFFFFF;
    return picture;
}

void Tick(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const int32_t count = int32_t(state.range(2));
    TPicture picture = MakePicture(), frame(width, height, 0);
    const TPixelRect screen{0, 0, width, height};
    const TPlacedBackground background(picture.View(), std::span(&screen, 1), 0, 0, width, height);
    const std::vector<TPixel> strip = MakeStrip();
    const TConstPixelView stripView(strip.data(), DropStripWidth, DropFrameSize, DropStripWidth);
    TRandom random;
    random.Seed(1700000000);
    std::array<TDrop, MaxDrops> drops;
    SeedDrops(random, drops, width, height);

    TDropKind kind{FramesOfStrip(stripView, Key), drops, count};
    TDropComposer composer;
    const TPixelView frameView = frame.View();
    composer.Start(background, frameView);
    size_t changedPixels = 0;
    for (auto _ : state) {
        for (const TPixelRect& r : composer.Tick(frameView, std::span(&kind, 1), random))
            changedPixels += size_t(r.Width()) * size_t(r.Height());
        benchmark::DoNotOptimize(frame.Pixels.data());
        benchmark::ClobberMemory();
    }
    // The share of the frame that a tick shows again.
    state.counters["changed"] =
        benchmark::Counter(double(changedPixels) / double(state.iterations()) / double(size_t(width) * size_t(height)));
}

void Memcpy(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPicture background(width, height, 0x123456), frame(width, height, 0);
    const size_t bytes = background.Pixels.size() * sizeof(TPixel);
    for (auto _ : state) {
        std::memcpy(frame.Pixels.data(), background.Pixels.data(), bytes);
        benchmark::DoNotOptimize(frame.Pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// What a tick restores: the cells of the drops, each 64 x 64, where they were
// seeded. Now each cell's pixels are saved before its drop is drawn and put
// back at the next tick (both counted here); before, the cell was copied from
// a copy of the background scaled to the frame.
void Restore(benchmark::State& state, bool saved)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPicture picture = MakePicture(), frame(width, height, 0);
    TPicture copy(saved ? 1 : width, saved ? 1 : height, 0);
    if (!saved)
        StretchNearest(picture.View(), copy.View());
    TRandom random;
    random.Seed(1700000000);
    std::array<TDrop, MaxDrops> drops;
    SeedDrops(random, drops, width, height);
    std::vector<TPixelRect> cells;
    for (int i = 0; i < int(state.range(2)); ++i)
        cells.push_back(DropCell(drops[size_t(i)], width, height));
    std::vector<TPixel> under(cells.size() * DropFrameSize * DropFrameSize);
    const TPixelView frameView = frame.View();
    const TConstPixelView copyView = copy.View();
    for (auto _ : state) {
        for (size_t i = 0; i < cells.size(); ++i) {
            const TPixelRect& cell = cells[i];
            if (saved) {
                const TPixelView cellUnder{under.data() + i * DropFrameSize * DropFrameSize, cell.Width(),
                                           cell.Height(), cell.Width()};
                DrawPixels(TConstPixelView(frameView).Part(cell.Left, cell.Top, cell.Width(), cell.Height()), cellUnder,
                           0, 0);
                DrawPixels(cellUnder, frameView, cell.Left, cell.Top);
            } else {
                DrawPixels(copyView.Part(cell.Left, cell.Top, cell.Width(), cell.Height()), frameView, cell.Left,
                           cell.Top);
            }
        }
        benchmark::DoNotOptimize(frame.Pixels.data());
        benchmark::ClobberMemory();
    }
}

const std::array<std::array<int64_t, 2>, 3> Sizes = {{{1024, 768}, {1920, 1080}, {3840, 2160}}};

void TickArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"width", "height", "drops"});
    for (const auto& size : Sizes)
        for (int64_t drops : {1, 4, 32})
            b->Args({size[0], size[1], drops});
}

void MemcpyArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"width", "height"});
    for (const auto& size : Sizes)
        b->Args({size[0], size[1]});
}

BENCHMARK(Memcpy)->Apply(MemcpyArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tick)->Apply(TickArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Restore, from_a_scaled_copy, false)->Apply(TickArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Restore, saved_and_put_back, true)->Apply(TickArguments)->Unit(benchmark::kMicrosecond);

} // namespace
