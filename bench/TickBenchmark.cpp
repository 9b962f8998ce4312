// One tick of the sweat-drop animation natively, by the composition that the
// saver window runs, with the program's own sweat-drop strip: the parts drawn
// last put back from what they covered (the first frame drawn from the
// 640 x 480 picture by the placement's maps), the active drops' current
// frames drawn with the key colour transparent, each drop moved, the changed
// rectangles reported; on each rule of placing the picture (the Windows
// saver's nearest pixel, stretched; the display mode's and the page's smooth
// rule, covering). Run beside a plain memcpy of a frame of the same size,
// what a tick would cost that copied the whole background; and the restore
// four ways: each cell from a copy of the background scaled to the frame (a
// second frame-sized picture, which the saver does not hold); from the
// placement's maps, on each rule; and as the tick does it, what the drop
// covered kept while it is drawn and put back. Last, what one 64 x 64 cell and
// a whole first frame cost drawn from the maps on each rule.
// Everything is allocated before the timed loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/Composition.h"
#include "scene/Drops.h"
#include "scene/EmbeddedPictures.h"
#include "scene/MonitorLayout.h"

namespace {

// The program's strip; its top-left pixel is the key colour, as the scene takes it.
const TDecodedPicture& Strip()
{
    static const TDecodedPicture strip = DecodeEmbeddedPictures().SweatStrip;
    return strip;
}

TDropKindFrames StripFrames()
{
    return FramesOfStrip(Strip().View(), Strip().Pixels.at(0));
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

// The Windows saver's placing, and the display mode's and the page's.
constexpr TPicturePlacing Nearest{TScaling::Nearest, TFit::Stretch};
constexpr TPicturePlacing Smooth{TScaling::Smooth, TFit::Cover};

void Tick(benchmark::State& state, TPicturePlacing placing)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const int32_t count = int32_t(state.range(2));
    TPicture picture = MakePicture(), frame(width, height, 0);
    const TPixelRect screen{0, 0, width, height};
    const TPlacedBackground background(picture.View(), std::span(&screen, 1), 0, 0, width, height, placing);
    TRandom random;
    random.Seed(1700000000);
    std::array<TDrop, MaxDrops> drops;
    SeedDrops(random, drops, width, height);

    TDropKind kind{StripFrames(), drops, count};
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

// A tick's restore three ways, in ticks like Tick's: the drops drawn last put
// back, the last first, then each active drop drawn (the part of its current
// frame that is not the key, the same in each way) and moved, so that the
// drops run down and respawn as in a run and each tick restores other pixels
// than the last. Only the restore differs; the changed rectangles, the same
// work in each, are left out.
enum class TRestore {
    ScaledCopy, // each cell copied from a frame-sized copy of the background, which the saver does not hold
    Maps,       // each cell drawn from the picture by the placement's maps, nearest pixel
    SmoothMaps, // the same by the smooth rule's maps
    Saved       // as the composer does it: what the draw covers kept as it draws, and put back
};

void Restore(benchmark::State& state, TRestore how)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPicture picture = MakePicture(), frame(width, height, 0);
    const bool copied = how == TRestore::ScaledCopy;
    TPicture copy(copied ? width : 1, copied ? height : 1, 0);
    if (copied)
        StretchNearest(picture.View(), copy.View());
    const TPixelRect screen{0, 0, width, height};
    const TPlacedBackground background(picture.View(), std::span(&screen, 1), 0, 0, width, height,
                                       how == TRestore::SmoothMaps ? Smooth : Nearest);
    const TPixelView frameView = frame.View();
    background.Draw(screen, frameView);
    const TDropKindFrames sprites = StripFrames();

    TRandom random;
    random.Seed(1700000000);
    std::array<TDrop, MaxDrops> drops;
    SeedDrops(random, drops, width, height);
    const int active = ActiveDrops(int32_t(state.range(2)), width, height);
    std::vector<TPixelRect> restored; // what each drop drew last: its cell, or the part it drew
    std::vector<TPixel> under(size_t(active) * DropFrameSize * DropFrameSize);
    const TConstPixelView copyView = copy.View();
    for (auto _ : state) {
        for (size_t i = restored.size(); i-- > 0;) {
            const TPixelRect& r = restored[i];
            if (how == TRestore::ScaledCopy)
                DrawPixels(copyView.Part(r.Left, r.Top, r.Width(), r.Height()), frameView, r.Left, r.Top);
            else if (how == TRestore::Maps || how == TRestore::SmoothMaps)
                background.Draw(r, frameView);
            else
                DrawPixels(
                    TConstPixelView(under.data() + i * DropFrameSize * DropFrameSize, r.Width(), r.Height(), r.Width()),
                    frameView, r.Left, r.Top);
        }
        restored.clear();
        for (int i = 0; i < active; ++i) {
            TDrop& drop = drops[size_t(i)];
            const TPixelRect& drawn = sprites.Drawn[drop.Frame];
            const TConstPixelView sprite =
                sprites.Frames[drop.Frame].Part(drawn.Left, drawn.Top, drawn.Width(), drawn.Height());
            const int x = drop.X + drawn.Left, y = drop.Y + drawn.Top;
            if (how == TRestore::Saved) {
                restored.push_back(DropPart(drop, drawn, width, height));
                DrawMaskedKeepingUnder(sprite, sprites.Key, frameView, x, y,
                                       under.data() + size_t(i) * DropFrameSize * DropFrameSize);
            } else {
                restored.push_back(DropCell(drop, width, height));
                DrawMasked(sprite, sprites.Key, frameView, x, y);
            }
            MoveDrop(drop, random, width, height);
        }
        benchmark::DoNotOptimize(frame.Pixels.data());
        benchmark::ClobberMemory();
    }
}

// One drop's cell drawn from the maps at places across the frame, or the
// whole first frame: what the rule costs where the tick does not keep pixels.
void Cell(benchmark::State& state, TPicturePlacing placing)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPicture picture = MakePicture(), frame(width, height, 0);
    const TPixelRect screen{0, 0, width, height};
    const TPlacedBackground background(picture.View(), std::span(&screen, 1), 0, 0, width, height, placing);
    int x = 0, y = 0;
    for (auto _ : state) {
        background.Draw({x, y, x + DropFrameSize, y + DropFrameSize}, frame.View());
        benchmark::DoNotOptimize(frame.Pixels.data());
        benchmark::ClobberMemory();
        x = (x + 389) % (width - DropFrameSize);
        y = (y + 233) % (height - DropFrameSize);
    }
}

void FirstFrame(benchmark::State& state, TPicturePlacing placing)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    TPicture picture = MakePicture(), frame(width, height, 0);
    const TPixelRect screen{0, 0, width, height};
    const TPlacedBackground background(picture.View(), std::span(&screen, 1), 0, 0, width, height, placing);
    for (auto _ : state) {
        background.Draw(screen, frame.View());
        benchmark::DoNotOptimize(frame.Pixels.data());
        benchmark::ClobberMemory();
    }
}

const std::array<std::array<int64_t, 2>, 3> Sizes = {{{1024, 768}, {1920, 1080}, {3840, 2160}}};

// Figures of a shared machine vary from round to round: each is taken in
// several rounds (interleaved with the others' when the run asks for it) and
// the quickest round counts, the one that other work disturbed least.
void Rounds(benchmark::internal::Benchmark* b)
{
    b->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.1)->Unit(benchmark::kMicrosecond);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void TickArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"width", "height", "drops"});
    for (const auto& size : Sizes)
        for (int64_t drops : {1, 4, 32})
            b->Args({size[0], size[1], drops});
    Rounds(b);
}

void MemcpyArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"width", "height"});
    for (const auto& size : Sizes)
        b->Args({size[0], size[1]});
    Rounds(b);
}

BENCHMARK(Memcpy)->Apply(MemcpyArguments);
BENCHMARK_CAPTURE(Tick, nearest, Nearest)->Apply(TickArguments);
BENCHMARK_CAPTURE(Tick, smooth, Smooth)->Apply(TickArguments);
BENCHMARK_CAPTURE(Restore, from_a_scaled_copy, TRestore::ScaledCopy)->Apply(TickArguments);
BENCHMARK_CAPTURE(Restore, from_the_maps, TRestore::Maps)->Apply(TickArguments);
BENCHMARK_CAPTURE(Restore, from_the_smooth_maps, TRestore::SmoothMaps)->Apply(TickArguments);
BENCHMARK_CAPTURE(Restore, saved_and_put_back, TRestore::Saved)->Apply(TickArguments);
BENCHMARK_CAPTURE(Cell, nearest, Nearest)->Apply(MemcpyArguments);
BENCHMARK_CAPTURE(Cell, smooth, Smooth)->Apply(MemcpyArguments);
BENCHMARK_CAPTURE(FirstFrame, nearest, Nearest)->Apply(MemcpyArguments);
BENCHMARK_CAPTURE(FirstFrame, smooth, Smooth)->Apply(MemcpyArguments);

// The quickest round of each figure, in the order the figures are declared
// whatever order the rounds ran in; then each restore against the copy from a
// scaled background at the same size and count.
class TQuickestReporter : public benchmark::ConsoleReporter {
public:
    TQuickestReporter() : ConsoleReporter(OO_Tabular) {} // plain text, for logs too

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (Run run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                run.run_name.min_time.clear();
                run.run_name.repetitions.clear();
                FQuickest.push_back(run);
            }
    }

    void Finalize() override
    {
        std::sort(FQuickest.begin(), FQuickest.end(), [](const Run& a, const Run& b) {
            return std::pair(a.family_index, a.per_family_instance_index) <
                   std::pair(b.family_index, b.per_family_instance_index);
        });
        ConsoleReporter::ReportRuns(FQuickest);
        ConsoleReporter::Finalize();

        std::map<std::string, double> times; // by name and arguments
        for (const Run& run : FQuickest)
            times[run.run_name.function_name + "|" + run.run_name.args] = run.GetAdjustedCPUTime();
        const auto time = [&](const std::string& way, const std::string& arguments) {
            const auto found = times.find("Restore/" + way + "|" + arguments);
            return found == times.end() ? 0.0 : found->second;
        };
        std::printf("\nEach restore's CPU time against the copy from a scaled background's:\n%-34s %14s %21s %19s\n",
                    "", "from_the_maps", "from_the_smooth_maps", "saved_and_put_back");
        for (const Run& run : FQuickest) {
            const std::string& arguments = run.run_name.args;
            const double before = time("from_a_scaled_copy", arguments);
            if (run.run_name.function_name != "Restore/from_a_scaled_copy" || before <= 0)
                continue;
            std::printf("%-34s %14.2f %21.2f %19.2f\n", arguments.c_str(), time("from_the_maps", arguments) / before,
                        time("from_the_smooth_maps", arguments) / before,
                        time("saved_and_put_back", arguments) / before);
        }
    }

private:
    std::vector<Run> FQuickest;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TQuickestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
