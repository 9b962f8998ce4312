#pragma once
// The scene that every front shows: the background picture placed on the
// monitors, the drops of each sprite kind with the frames cut from its strip,
// the generator, and the composer of one tick. A front sizes it, ticks it and
// shows the rectangles that changed; the frame's memory is the front's own (a
// DIB section, a shared-memory image, a canvas's pixels). Portable.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/Composition.h"
#include "scene/Drops.h"
#include "scene/MonitorLayout.h"
#include "scene/Random.h"

class TDropScene {
public:
    // picture and the strips (one per sprite kind: DropFramesPerStrip frames
    // side by side, the top-left pixel the transparent colour) must outlive
    // the scene. counts: each kind's active drops, clamped by ActiveDrops.
    // placing: how each monitor shows the picture (the default is the
    // Windows saver's: stretched, nearest pixel).
    TDropScene(TConstPixelView picture, const std::array<TConstPixelView, SpriteKindCount>& strips,
               const std::array<int32_t, SpriteKindCount>& counts, uint32_t seed, TPicturePlacing placing = {});
    // The kinds point into the scene's own slots.
    TDropScene(const TDropScene&) = delete;
    TDropScene& operator=(const TDropScene&) = delete;

    // The screen that the frame covers: the monitors in screen pixels, and
    // the frame's top-left corner among them. Places the picture on each
    // monitor (black where none is), reseeds every kind's drops for the
    // frame's size from the one generator, and makes the frame the background:
    // the first frame.
    void Resize(std::span<const TPixelRect> monitors, int originX, int originY, TPixelView frame);
    // A frame that is one screen of its own, such as a window; its drops
    // drawn from frames of cell pixels square (Drops.h, clamped to
    // 1..MaxDropCell), their strips scaled to it once for each cell.
    void Resize(TPixelView frame, int cell = DropFrameSize);

    // One tick on the frame that Resize or the last tick left: the rectangles
    // that changed, valid until the next call.
    std::span<const TPixelRect> Tick(TPixelView frame);

    // For those who look at what the scene shows and why.
    const TPlacedBackground& Background() const { return FBackground; }
    const TDropKindFrames& Frames(int kind) const { return FKinds[size_t(kind)].Sprites; }
    int32_t Count(int kind) const { return FKinds[size_t(kind)].Count; }
    const TDrop& Drop(int kind, int slot) const { return FSlots[size_t(kind)][size_t(slot)]; }

private:
    void Place(std::span<const TPixelRect> monitors, int originX, int originY, TPixelView frame, int cell);

    TConstPixelView FPicture;
    TPicturePlacing FPlacing;
    std::array<TConstPixelView, SpriteKindCount> FStrips;
    std::array<std::vector<TPixel>, SpriteKindCount> FScaledStrips; // at a cell other than DropFrameSize
    std::array<TDropKind, SpriteKindCount> FKinds;
    std::array<std::array<TDrop, MaxDrops>, SpriteKindCount> FSlots{};
    TRandom FRandom;
    TPlacedBackground FBackground; // the picture placed on the monitors, at the frame's size
    TDropComposer FComposer;
};
