#include "scene/Composition.h"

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

TPixelRect DropPart(const TDrop& drop, const TPixelRect& part, int width, int height)
{
    // In 64 bits: a drop far outside the frame must not wrap back into it.
    const auto clamp = [](int64_t v, int limit) { return static_cast<int>(std::clamp<int64_t>(v, 0, limit)); };
    const TPixelRect r{clamp(int64_t(drop.X) + part.Left, width), clamp(int64_t(drop.Y) + part.Top, height),
                       clamp(int64_t(drop.X) + part.Right, width), clamp(int64_t(drop.Y) + part.Bottom, height)};
    return r.Empty() ? TPixelRect{} : r;
}

TPixelRect DropCell(const TDrop& drop, int width, int height)
{
    return DropPart(drop, {0, 0, DropFrameSize, DropFrameSize}, width, height);
}

namespace {

// The bounds of the pixels of a sprite that are not the key: all that drawing it can change.
TPixelRect DrawnPart(TConstPixelView sprite, TPixel key)
{
    TPixelRect part{sprite.Width, sprite.Height, 0, 0};
    for (int y = 0; y < sprite.Height; ++y)
        for (int x = 0; x < sprite.Width; ++x)
            if (sprite.Row(y)[x] != key)
                part = {std::min(part.Left, x), std::min(part.Top, y), std::max(part.Right, x + 1),
                        std::max(part.Bottom, y + 1)};
    return part.Empty() ? TPixelRect{} : part;
}

} // namespace

TDropKindFrames FramesOfStrip(TConstPixelView strip, TPixel key, int size)
{
    TDropKindFrames frames;
    for (int i = 0; i < DropFramesPerStrip; ++i) {
        frames.Frames[i] = strip.Part(i * size, 0, size, size);
        frames.Drawn[i] = DrawnPart(frames.Frames[i], key);
    }
    frames.Key = key;
    frames.Size = size;
    return frames;
}

void TDropComposer::Start(const TPlacedBackground& background, TPixelView frame)
{
    background.Draw({0, 0, frame.Width, frame.Height}, frame);
    FDrawn.clear();
    FChanged.clear();
}

std::span<const TPixelRect> TDropComposer::Tick(TPixelView frame, std::span<TDropKind> kinds, TRandom& random)
{
    const int width = frame.Width, height = frame.Height;
    // Only the parts drawn last time differ from the background: with what
    // they covered put back, the last drawn first, the frame is the clean
    // background again.
    for (size_t i = FDrawn.size(); i-- > 0;) {
        const TPixelRect& part = FDrawn[i];
        const TConstPixelView under(FUnder.data() + i * FUnderCell, part.Width(), part.Height(), part.Width());
        DrawPixels(under, frame, part.Left, part.Top);
    }
    // Room for what each slot's drop may cover, made once for the kinds given.
    FUnderCell = 0;
    for (const TDropKind& kind : kinds)
        FUnderCell = std::max(FUnderCell, size_t(kind.Sprites.Size) * size_t(kind.Sprites.Size));
    if (const size_t room = kinds.size() * size_t(MaxDrops) * FUnderCell; FUnder.size() < room)
        FUnder.resize(room);

    // Last tick's parts become the old ones; both lists keep their memory.
    std::swap(FDrawn, FPrevious);
    const std::vector<TPixelRect>& old = FPrevious;
    FDrawn.clear();
    FChanged.clear();
    size_t slot = 0; // the drop's place in the order of drawing, across kinds
    for (TDropKind& kind : kinds) {
        const int cell = kind.Sprites.Size;
        const int spaceWidth = DropSpaceSize(width, cell), spaceHeight = DropSpaceSize(height, cell);
        const int active = std::min<int>(ActiveDrops(kind.Count, spaceWidth, spaceHeight), int(kind.Slots.size()));
        for (int s = 0; s < active; ++s, ++slot) {
            TDrop& drop = kind.Slots[size_t(s)];
            // Only the part of the sprite that is not the key is kept, drawn
            // and reported: most of a drop's cell is the key.
            TPixelRect part;
            if (drop.Frame >= 0 && drop.Frame < DropFramesPerStrip) {
                const TPixelRect& drawn = kind.Sprites.Drawn[drop.Frame];
                const TDrop placed{DropToFrame(drop.X, cell), DropToFrame(drop.Y, cell), drop.Speed, drop.Frame};
                part = DropPart(placed, drawn, width, height);
                if (!part.Empty()) {
                    const TConstPixelView sprite =
                        kind.Sprites.Frames[drop.Frame].Part(drawn.Left, drawn.Top, drawn.Width(), drawn.Height());
                    // Not empty, so the sprite's place lies within a cell of the frame: no overflow. Clipped,
                    // the sprite covers part, which is how the restore reads what it keeps.
                    DrawMaskedKeepingUnder(sprite, kind.Sprites.Key, frame, placed.X + drawn.Left, placed.Y + drawn.Top,
                                           FUnder.data() + FDrawn.size() * FUnderCell);
                }
            }
            FDrawn.push_back(part);
            const TPixelRect before = slot < old.size() ? old[slot] : TPixelRect{};
            if (!before.Empty() && !part.Empty() && (Join(before, part) || !Intersection(before, part).Empty())) {
                FChanged.push_back(Bounds(before, part)); // a drop running down: one rectangle
            } else {
                if (!before.Empty())
                    FChanged.push_back(before);
                if (!part.Empty())
                    FChanged.push_back(part);
            }
            MoveDrop(drop, random, spaceWidth, spaceHeight);
        }
    }
    return FChanged;
}
