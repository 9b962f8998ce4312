#pragma once
// One tick of the sweat-drop animation on the frame that a front shows: the
// only place where the drops are drawn and moved. The scene (DropScene.h)
// runs it for every front, the benchmark on its own; everything here is
// portable.
//
// A tick puts back what the previous tick's drops covered (the pixels under
// each drop's drawn part saved just before it was drawn, put back in the
// reverse order, so that drops drawn over drops undo exactly), draws every active drop
// in kind and slot order with its key colour transparent, moves each drop
// once it is drawn, and reports the rectangles that changed. The frame is then
// exactly what a full composition gives (the background, then every active
// drop in order) at a few percent of its cost.
#include <cstdint>
#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/Drops.h"
#include "scene/MonitorLayout.h"

// The drops of one sprite kind as a tick sees them.
struct TDropKindFrames {
    TConstPixelView Frames[DropFramesPerStrip]; // each Size square
    TPixelRect Drawn[DropFramesPerStrip];       // in each frame, the bounds of its pixels that are not the key
    TPixel Key = 0;                             // drawn as transparent
    int Size = DropFrameSize;                   // the drop's cell in the frame's pixels (Drops.h)
};

// The frames of a strip that holds them side by side, from the left, each
// size pixels square.
TDropKindFrames FramesOfStrip(TConstPixelView strip, TPixel key, int size = DropFrameSize);

struct TDropKind {
    TDropKindFrames Sprites;
    std::span<TDrop> Slots; // MaxDrops of them
    int32_t Count = 0;      // the stored count, clamped by ActiveDrops
};

class TDropComposer {
public:
    // The frame becomes the background, which it must match in size, and no
    // drop counts as drawn: the state before the first tick.
    void Start(const TPlacedBackground& background, TPixelView frame);

    // One tick on the frame that Start or the previous tick left, with the
    // same kinds and counts from one Start to the next. The drops seed and
    // move in the space of their kind's cell (Drops.h). Returns the
    // rectangles whose pixels may have changed, inside the frame: for each
    // drop the parts of its cell that its old and its new sprite cover (the
    // bounds of their pixels that are not the key), as one rectangle where
    // they meet, two where it respawned elsewhere. Valid until the next call.
    std::span<const TPixelRect> Tick(TPixelView frame, std::span<TDropKind> kinds, TRandom& random);

private:
    std::vector<TPixelRect> FDrawn;    // the parts that the last tick drew, clipped to the frame
    std::vector<TPixel> FUnder;        // what each of them covered: room for a cell's pixels each
    size_t FUnderCell = 0;             // that room, in pixels
    std::vector<TPixelRect> FPrevious; // the parts of the tick before, while a tick runs
    std::vector<TPixelRect> FChanged;  // what the last tick reports
};

// The cell of a drop at its current place, clipped to a frame of that size.
TPixelRect DropCell(const TDrop& drop, int width, int height);
// A part of that cell (in the cell's pixels) in the frame, clipped to it.
TPixelRect DropPart(const TDrop& drop, const TPixelRect& part, int width, int height);
