#pragma once
// The sweat drops: the table of sprite kinds, the drop slots and the rules
// that seed them, move them at every tick and decide how many are shown. The
// scene (DropScene.h) keeps the slots for every front; everything here is
// portable.
#include <cstdint>
#include <span>

#include "Random.h"

constexpr int SpriteKindCount = 1;
// Indexed by kind: the resource name of the kind's picture strip and the
// value name of its stored drop count.
inline constexpr const char* SpriteKindNames[SpriteKindCount] = {"SWEAT"};

constexpr int MaxDrops = 32;          // slots per kind
constexpr int DropFrameSize = 64;     // a frame and a drop's cell are 64 x 64
constexpr int DropFramesPerStrip = 6; // frame i is columns 64 * i to 64 * i + 63
constexpr int DropStripWidth = DropFrameSize * DropFramesPerStrip;
constexpr int DropMarginX = 32;         // taken off every random X
constexpr int DropSeedMarginY = 32;     // taken off the random Y at seeding
constexpr int DropRespawnMarginY = 64;  // and at a respawn: a new drop starts half a cell higher
constexpr int DropSpeed = 10;           // pixels down per tick
constexpr int32_t DefaultDropCount = 4; // drops of a kind where no count is stored
constexpr int32_t FewestDrops = 1;      // the least count a setting offers; MaxDrops the most
constexpr int TickMilliseconds = 100;   // ten frames a second

// A frame with more pixels than the drops' own (the page on a screen of
// several device pixels per CSS pixel) draws each drop from frames of cell
// pixels square: the drops seed and move in a space of DropFrameSize of their
// pixels per cell of the frame's, and each is drawn at its place in the
// frame's pixels, rounded. At a cell of DropFrameSize that space is the
// frame's. Cells lie in 1..MaxDropCell.
constexpr int MaxDropCell = 4 * DropFrameSize;
// The size of the drops' space over a frame of framePixels (a width or height).
int DropSpaceSize(int framePixels, int cell);
// A place in the drops' space, in the frame's pixels.
int32_t DropToFrame(int32_t place, int cell);

struct TDrop {
    int32_t X;     // left edge of the cell, window pixels
    int32_t Y;     // top edge of the cell, growing downwards
    int32_t Speed; // pixels per tick
    int32_t Frame; // frame drawn at the next tick, 0 to 5
};

// Fills all the slots in order, two draws each (X first), whatever the active
// count: the first drops' places do not depend on it. A window of no area
// (width or height 0 or below) zeroes the slots and takes no draw, so nothing
// is divided by zero; such a window shows no drop anyway (ActiveDrops).
void SeedDrops(TRandom& random, std::span<TDrop, MaxDrops> slots, int width, int height);

// What a tick does to a drop once it is drawn: the next frame (frame 5 is
// held), Speed pixels down, and a respawn at a new random place (X drawn
// first) when the new Y is below height. In a window of no area the drop is
// left as it is.
void MoveDrop(TDrop& drop, TRandom& random, int width, int height);

// How many slots a tick draws and moves: the stored count clamped to
// 0..MaxDrops, and none in a window of no area.
int ActiveDrops(int32_t count, int width, int height);
