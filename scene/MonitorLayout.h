#pragma once
// Where a full-screen run draws: its window covers the virtual screen, the
// rectangle that bounds every monitor, and each monitor shows the whole
// picture scaled to that monitor. Portable: monitors come as rectangles in
// screen pixels, which may lie left of or above the primary monitor.
#include <span>
#include <vector>

#include "classlib/portable/Pixels.h"
#include "scene/Resample.h"

// The rectangle that bounds every monitor; empty without monitors.
TPixelRect VirtualScreen(std::span<const TPixelRect> monitors);

// How a monitor shows the picture, as each front chooses. Nearest: each
// pixel takes the picture's pixel nearest its centre, rows and columns
// dropped or repeated (the Windows saver's rule). Smooth: enlarged, each
// pixel interpolated between the four picture pixels around its centre;
// shrunk, the average of the picture's pixels under it.
enum class TScaling { Nearest, Smooth };
// Stretch: the picture fills the monitor, its shape lost. Cover: scaled to
// fill the monitor keeping its shape, centred, what overflows cut.
enum class TFit { Stretch, Cover };
struct TPicturePlacing {
    TScaling Scaling = TScaling::Nearest;
    TFit Fit = TFit::Stretch;
    bool operator==(const TPicturePlacing&) const = default;
};

// How the picture lies over a monitor of that size along each axis.
TResampleAxis PlacedColumns(int pictureWidth, int pictureHeight, int width, int height, TFit fit);
TResampleAxis PlacedRows(int pictureWidth, int pictureHeight, int width, int height, TFit fit);

// The background of a window whose top-left corner is at screen pixel
// (originX, originY), without a copy of it: each monitor's part holds the
// picture placed on that monitor by the placing's rules, and what no monitor
// shows is black. For each monitor, tables of the picture columns that each
// of its columns takes and of the picture rows of each row (with the smooth
// rule, their weights too). Any part of the background is drawn straight
// from the picture, so no frame-sized copy exists; the picture must outlive it.
class TPlacedBackground {
public:
    TPlacedBackground() = default;
    TPlacedBackground(TConstPixelView picture, std::span<const TPixelRect> monitors, int originX, int originY,
                      int width, int height, TPicturePlacing placing = {});

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    const TPicturePlacing& Placing() const { return FPlacing; }
    // Draws the part r of the background (clipped to it) at the same place in
    // target, which is at least the background's size. Not for two threads
    // at once: the smooth rule works in rows of its own.
    void Draw(const TPixelRect& r, TPixelView target) const;

private:
    struct TPlacement {
        TPixelRect Area;              // in the window, clipped to it
        std::vector<int32_t> Columns; // nearest: the picture column of each of Area's columns
        std::vector<int32_t> Rows;    // nearest: the picture row of each of Area's rows
        TResampleTaps ColumnTaps;     // smooth: the picture columns and weights of each column
        TResampleTaps RowTaps;        // smooth: the picture rows and weights of each row
    };
    void DrawSmooth(const TPlacement& p, int left, int right, int top, int bottom, TPixelView target) const;
    const uint32_t* FilteredRow(const TPlacement& p, int left, int right, int32_t row, int slot) const;

    TConstPixelView FPicture;
    TPicturePlacing FPlacing;
    std::vector<TPlacement> FPlacements; // in the monitors' order: a later one lies over an earlier one
    int FWidth = 0, FHeight = 0;
    // The smooth rule's picture rows filtered across (three channels per
    // column of the part drawn), the last two kept by their picture row.
    mutable std::vector<uint32_t> FFiltered[3];
    mutable int32_t FFilteredRow[2] = {-1, -1};
};
