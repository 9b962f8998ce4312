#include "saver/Composition.h"

#include <algorithm>

namespace {

TPixelRect Intersection(const TPixelRect& a, const TPixelRect& b)
{
    TPixelRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom)};
    return r.Empty() ? TPixelRect{} : r;
}

TPixelRect Bounds(const TPixelRect& a, const TPixelRect& b)
{
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// Rectangles that overlap or touch make one without taking in pixels of neither.
bool Join(const TPixelRect& a, const TPixelRect& b)
{
    return (a.Left == b.Left && a.Right == b.Right && a.Top <= b.Bottom && b.Top <= a.Bottom) ||
           (a.Top == b.Top && a.Bottom == b.Bottom && a.Left <= b.Right && b.Left <= a.Right);
}

} // namespace

TPixelRect DropCell(const TDrop& drop, int width, int height)
{
    // In 64 bits: a drop far outside the frame must not wrap back into it.
    const auto clamp = [](int64_t v, int limit) { return static_cast<int>(std::clamp<int64_t>(v, 0, limit)); };
    const TPixelRect cell{clamp(drop.X, width), clamp(drop.Y, height), clamp(int64_t(drop.X) + DropFrameSize, width),
                          clamp(int64_t(drop.Y) + DropFrameSize, height)};
    return cell.Empty() ? TPixelRect{} : cell;
}

TDropKindFrames FramesOfStrip(TConstPixelView strip, TPixel key)
{
    TDropKindFrames frames;
    for (int i = 0; i < DropFramesPerStrip; ++i)
        frames.Frames[i] = strip.Part(i * DropFrameSize, 0, DropFrameSize, DropFrameSize);
    frames.Key = key;
    return frames;
}

namespace {
constexpr size_t CellPixels = size_t(DropFrameSize) * DropFrameSize;
}

TDropComposer::TDropComposer() : FUnder(CellPixels * size_t(MaxDrops) * SpriteKindCount) {}

void TDropComposer::Start(const TPlacedBackground& background, TPixelView frame)
{
    background.Draw({0, 0, frame.Width, frame.Height}, frame);
    FDrawn.clear();
    FChanged.clear();
}

std::span<const TPixelRect> TDropComposer::Tick(TPixelView frame, std::span<TDropKind> kinds, TRandom& random)
{
    const int width = frame.Width, height = frame.Height;
    // Only the cells drawn last time differ from the background: with what
    // they covered put back, the last drawn first, the frame is the clean
    // background again.
    for (size_t i = FDrawn.size(); i-- > 0;) {
        const TPixelRect& cell = FDrawn[i];
        const TConstPixelView under(FUnder.data() + i * CellPixels, cell.Width(), cell.Height(), cell.Width());
        DrawPixels(under, frame, cell.Left, cell.Top);
    }

    // Last tick's cells become the old ones; both lists keep their memory.
    std::swap(FDrawn, FPrevious);
    const std::vector<TPixelRect>& old = FPrevious;
    FDrawn.clear();
    FChanged.clear();
    size_t slot = 0; // the drop's place in the order of drawing, across kinds
    for (TDropKind& kind : kinds) {
        const int active = std::min<int>(ActiveDrops(kind.Count, width, height), int(kind.Slots.size()));
        for (int s = 0; s < active; ++s, ++slot) {
            TDrop& drop = kind.Slots[size_t(s)];
            const TPixelRect cell = DropCell(drop, width, height);
            const TPixelView under{FUnder.data() + FDrawn.size() * CellPixels, cell.Width(), cell.Height(),
                                   cell.Width()};
            DrawPixels(TConstPixelView(frame).Part(cell.Left, cell.Top, cell.Width(), cell.Height()), under, 0, 0);
            FDrawn.push_back(cell);
            if (drop.Frame >= 0 && drop.Frame < DropFramesPerStrip)
                DrawMasked(kind.Sprites.Frames[drop.Frame], kind.Sprites.Key, frame, drop.X, drop.Y);
            const TPixelRect before = slot < old.size() ? old[slot] : TPixelRect{};
            if (!before.Empty() && !cell.Empty() && (Join(before, cell) || !Intersection(before, cell).Empty())) {
                FChanged.push_back(Bounds(before, cell)); // a drop running down: one rectangle
            } else {
                if (!before.Empty())
                    FChanged.push_back(before);
                if (!cell.Empty())
                    FChanged.push_back(cell);
            }
            MoveDrop(drop, random, width, height);
        }
    }
    // Cells that no drop draws any more (a smaller count) were restored above.
    for (size_t s = slot; s < old.size(); ++s)
        if (!old[s].Empty())
            FChanged.push_back(old[s]);
    return FChanged;
}
