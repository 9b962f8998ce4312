#include "scene/MonitorLayout.h"

#include <algorithm>
#include <cstring>

namespace {

void GatherRow(const TPixel* __restrict from, const int32_t* __restrict columns, TPixel* __restrict to, size_t width)
{
    for (size_t x = 0; x < width; ++x)
        to[x] = from[columns[x]];
}

// Source pixels per target pixel on both axes, the smaller of the two: the
// picture covers the monitor and overflows it along one axis.
TResampleAxis CoverAxis(int pictureSize, int size, int pictureWidth, int pictureHeight, int width, int height)
{
    const bool byWidth = int64_t(pictureWidth) * height <= int64_t(pictureHeight) * width;
    return byWidth ? TResampleAxis{pictureSize, size, pictureWidth, std::max(width, 1)}
                   : TResampleAxis{pictureSize, size, pictureHeight, std::max(height, 1)};
}

constexpr uint32_t WholeWeight = ResampleWeightOne * ResampleWeightOne;

TPixel Weighted(uint32_t red, uint32_t green, uint32_t blue)
{
    constexpr uint32_t half = WholeWeight / 2;
    constexpr int shift = 2 * ResampleWeightBits;
    return TPixel((red + half) >> shift) << 16 | TPixel((green + half) >> shift) << 8 | TPixel((blue + half) >> shift);
}

} // namespace

TPixelRect VirtualScreen(std::span<const TPixelRect> monitors)
{
    TPixelRect bounds;
    bool first = true;
    for (const TPixelRect& m : monitors) {
        if (m.Empty())
            continue;
        if (first) {
            bounds = m;
            first = false;
            continue;
        }
        bounds = {std::min(bounds.Left, m.Left), std::min(bounds.Top, m.Top), std::max(bounds.Right, m.Right),
                  std::max(bounds.Bottom, m.Bottom)};
    }
    return bounds;
}

TResampleAxis PlacedColumns(int pictureWidth, int pictureHeight, int width, int height, TFit fit)
{
    return fit == TFit::Cover ? CoverAxis(pictureWidth, width, pictureWidth, pictureHeight, width, height)
                              : StretchedAxis(pictureWidth, width);
}

TResampleAxis PlacedRows(int pictureWidth, int pictureHeight, int width, int height, TFit fit)
{
    return fit == TFit::Cover ? CoverAxis(pictureHeight, height, pictureWidth, pictureHeight, width, height)
                              : StretchedAxis(pictureHeight, height);
}

TPlacedBackground::TPlacedBackground(TConstPixelView picture, std::span<const TPixelRect> monitors, int originX,
                                     int originY, int width, int height, TPicturePlacing placing)
    : FPicture(picture), FPlacing(placing), FWidth(width), FHeight(height)
{
    if (picture.Width <= 0 || picture.Height <= 0)
        return;
    for (const TPixelRect& m : monitors) {
        if (m.Empty())
            continue;
        // The monitor in the window's pixels, and the part of it inside the window.
        const TPixelRect placed{m.Left - originX, m.Top - originY, m.Right - originX, m.Bottom - originY};
        const TPixelRect area{std::max(placed.Left, 0), std::max(placed.Top, 0), std::min(placed.Right, width),
                              std::min(placed.Bottom, height)};
        if (area.Empty())
            continue;
        const TResampleAxis columns = PlacedColumns(picture.Width, picture.Height, m.Width(), m.Height(), placing.Fit);
        const TResampleAxis rows = PlacedRows(picture.Width, picture.Height, m.Width(), m.Height(), placing.Fit);
        TPlacement placement{area, {}, {}, {}, {}};
        if (placing.Scaling == TScaling::Smooth) {
            placement.ColumnTaps = SmoothTaps(columns, area.Left - placed.Left, area.Width());
            placement.RowTaps = SmoothTaps(rows, area.Top - placed.Top, area.Height());
        } else {
            placement.Columns.resize(size_t(area.Width()));
            placement.Rows.resize(size_t(area.Height()));
            // Stretched, as the Windows saver has always placed it.
            const bool stretched = placing.Fit == TFit::Stretch;
            for (int x = area.Left; x < area.Right; ++x)
                placement.Columns[size_t(x - area.Left)] =
                    stretched ? NearestSource(x - placed.Left, m.Width(), picture.Width)
                              : NearestTap(columns, x - placed.Left);
            for (int y = area.Top; y < area.Bottom; ++y)
                placement.Rows[size_t(y - area.Top)] = stretched
                                                           ? NearestSource(y - placed.Top, m.Height(), picture.Height)
                                                           : NearestTap(rows, y - placed.Top);
        }
        FPlacements.push_back(std::move(placement));
    }
}

void TPlacedBackground::Draw(const TPixelRect& r, TPixelView target) const
{
    const TPixelRect part{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, FWidth),
                          std::min(r.Bottom, FHeight)};
    if (part.Empty())
        return;
    // Black where no monitor is; most parts lie on one monitor wholly.
    const bool covered = std::any_of(FPlacements.begin(), FPlacements.end(), [&](const TPlacement& p) {
        return p.Area.Left <= part.Left && p.Area.Top <= part.Top && p.Area.Right >= part.Right &&
               p.Area.Bottom >= part.Bottom;
    });
    if (!covered)
        for (int y = part.Top; y < part.Bottom; ++y)
            std::fill(target.Row(y) + part.Left, target.Row(y) + part.Right, PixelFromRgb(0, 0, 0));
    for (const TPlacement& p : FPlacements) {
        const int left = std::max(part.Left, p.Area.Left), right = std::min(part.Right, p.Area.Right);
        const int top = std::max(part.Top, p.Area.Top), bottom = std::min(part.Bottom, p.Area.Bottom);
        if (left >= right || top >= bottom)
            continue;
        if (FPlacing.Scaling == TScaling::Smooth) {
            DrawSmooth(p, left, right, top, bottom, target);
            continue;
        }
        const int32_t* columns = p.Columns.data() + (left - p.Area.Left);
        const size_t width = size_t(right - left);
        for (int y = top; y < bottom; ++y) {
            const int32_t row = p.Rows[size_t(y - p.Area.Top)];
            TPixel* to = target.Row(y) + left;
            // A picture row shown on several screen rows is gathered once.
            if (y > top && row == p.Rows[size_t(y - 1 - p.Area.Top)])
                std::memcpy(to, target.Row(y - 1) + left, width * sizeof(TPixel));
            else
                GatherRow(FPicture.Row(row), columns, to, width);
        }
    }
}

// Picture row `row` filtered across the columns left .. right - 1 of p, three
// channels a column, each weighted by up to ResampleWeightOne: into the
// scratch row slot, unless one of the two kept rows is that row already.
const uint32_t* TPlacedBackground::FilteredRow(const TPlacement& p, int left, int right, int32_t row, int slot) const
{
    for (int kept = 0; kept < 2; ++kept)
        if (FFilteredRow[kept] == row)
            return FFiltered[kept].data();
    const size_t width = size_t(right - left), taps = size_t(p.ColumnTaps.Taps);
    std::vector<uint32_t>& out = FFiltered[slot];
    if (out.size() < 3 * width)
        out.resize(3 * width);
    if (slot < 2)
        FFilteredRow[slot] = row;
    const TPixel* from = FPicture.Row(row);
    const int32_t* index = p.ColumnTaps.Index.data() + size_t(left - p.Area.Left) * taps;
    const uint16_t* weight = p.ColumnTaps.Weight.data() + size_t(left - p.Area.Left) * taps;
    uint32_t* to = out.data();
    for (size_t x = 0; x < width; ++x, index += taps, weight += taps, to += 3) {
        uint32_t red = 0, green = 0, blue = 0;
        for (size_t t = 0; t < taps; ++t) {
            const TPixel pixel = from[index[t]];
            const uint32_t w = weight[t];
            red += w * (pixel >> 16 & 0xFF);
            green += w * (pixel >> 8 & 0xFF);
            blue += w * (pixel & 0xFF);
        }
        to[0] = red;
        to[1] = green;
        to[2] = blue;
    }
    return out.data();
}

void TPlacedBackground::DrawSmooth(const TPlacement& p, int left, int right, int top, int bottom,
                                   TPixelView target) const
{
    // The kept rows were filtered for another part.
    FFilteredRow[0] = FFilteredRow[1] = -1;
    const size_t width = size_t(right - left), taps = size_t(p.RowTaps.Taps);
    for (int y = top; y < bottom; ++y) {
        const size_t at = size_t(y - p.Area.Top) * taps;
        const int32_t* rows = p.RowTaps.Index.data() + at;
        const uint16_t* weights = p.RowTaps.Weight.data() + at;
        TPixel* to = target.Row(y) + left;
        // A row that takes the same picture rows by the same weights as the one above is that row again.
        if (y > top && std::equal(rows, rows + taps, rows - taps) &&
            std::equal(weights, weights + taps, weights - taps)) {
            std::memcpy(to, target.Row(y - 1) + left, width * sizeof(TPixel));
            continue;
        }
        if (taps <= 2) {
            // Enlarging: between two picture rows, each filtered once for the rows that share it.
            const uint32_t* first = FilteredRow(p, left, right, rows[0], FFilteredRow[1] == rows[taps - 1] ? 0 : 1);
            const int32_t second = taps == 2 ? rows[1] : rows[0];
            const uint32_t w0 = weights[0], w1 = taps == 2 ? weights[1] : 0;
            const uint32_t* next = FilteredRow(p, left, right, second, first == FFiltered[0].data() ? 1 : 0);
            for (size_t x = 0; x < width; ++x)
                to[x] = Weighted(w0 * first[3 * x] + w1 * next[3 * x], w0 * first[3 * x + 1] + w1 * next[3 * x + 1],
                                 w0 * first[3 * x + 2] + w1 * next[3 * x + 2]);
            continue;
        }
        // Shrinking: the sum over every picture row under this one, none of them shared.
        FFilteredRow[0] = FFilteredRow[1] = -1;
        std::vector<uint32_t>& sum = FFiltered[2];
        sum.assign(3 * width, 0);
        for (size_t t = 0; t < taps; ++t) {
            const uint32_t w = weights[t];
            if (w == 0)
                continue;
            const uint32_t* filtered = FilteredRow(p, left, right, rows[t], 0);
            FFilteredRow[0] = -1;
            for (size_t c = 0; c < 3 * width; ++c)
                sum[c] += w * filtered[c];
        }
        for (size_t x = 0; x < width; ++x)
            to[x] = Weighted(sum[3 * x], sum[3 * x + 1], sum[3 * x + 2]);
    }
}
