#include "SweatDrops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace pictures {

namespace {

// The drop's outline in coordinates normalised to its box: u across, v down,
// both -1..1 at the box edges. Inside is Value() <= 1. Each half is a
// superellipse: exponent 2 is an ellipse, larger ones fill the box further,
// which is how a shape is made to hold a given number of pixels without
// leaving its box. A running drop has its own exponent above its widest
// row, which sits a little low (about 2 gives a round top, less a pointed
// one), and the fitted one below it, where the water gathers.
struct DropOutline {
    double CentreX = 0;
    double CentreY = 0;
    double HalfWidth = 1;
    double HalfHeight = 1;
    double UpperExponent = 2;
    double LowerExponent = 2;
    double WidestRow = 0; // in v

    DropOutline(const DropFrameLayout& layout, double exponent)
        : CentreX(layout.Left + layout.Width / 2.0), CentreY(layout.Top + layout.Height / 2.0),
          HalfWidth(layout.Width / 2.0), HalfHeight(layout.Height / 2.0),
          UpperExponent(layout.Upper > 0 ? layout.Upper : exponent), LowerExponent(exponent),
          WidestRow(layout.Upper > 0 ? 0.18 : 0.0)
    {
    }

    double U(int x) const { return (x + 0.5 - CentreX) / HalfWidth; }
    double V(int y) const { return (y + 0.5 - CentreY) / HalfHeight; }

    // v measured from the widest row: -1 at the top, 1 at the bottom.
    double FromWidest(double v) const
    {
        return v < WidestRow ? (v - WidestRow) / (1 + WidestRow) : (v - WidestRow) / (1 - WidestRow);
    }

    double ExponentAt(double v) const { return v < WidestRow ? UpperExponent : LowerExponent; }

    double Value(double u, double v) const
    {
        const double e = ExponentAt(v);
        return std::pow(std::abs(u), e) + std::pow(std::abs(FromWidest(v)), e);
    }

    // 0 at the middle, 1 on the outline.
    double Radius(double u, double v) const { return std::pow(Value(u, v), 1 / ExponentAt(v)); }
};

int CountInside(const DropFrameLayout& layout, double exponent)
{
    const DropOutline outline(layout, exponent);
    int count = 0;
    for (int y = layout.Top; y < layout.Top + layout.Height; ++y)
        for (int x = layout.Left; x < layout.Left + layout.Width; ++x)
            if (outline.Value(outline.U(x), outline.V(y)) <= 1)
                ++count;
    return count;
}

// The largest exponent whose outline holds no more than the wanted count.
double FitExponent(const DropFrameLayout& layout)
{
    double low = 1.2;
    double high = 40;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        if (CountInside(layout, mid) <= layout.Pixels)
            low = mid;
        else
            high = mid;
    }
    return low;
}

struct Candidate {
    double Value;
    int X;
    int Y;
};

std::vector<bool> BuildMask(const DropFrameLayout& layout)
{
    if (layout.Left < 1 || layout.Top < 1 || layout.Width < 1 || layout.Height < 1 ||
        layout.Left + layout.Width > kFrameSide - 1 || layout.Top + layout.Height > kFrameSide - 1 ||
        layout.Pixels < 1 || layout.Pixels > layout.Width * layout.Height)
        throw std::invalid_argument("drop layout does not fit its square");
    const DropOutline outline(layout, FitExponent(layout));
    std::vector<Candidate> candidates;
    for (int y = layout.Top; y < layout.Top + layout.Height; ++y)
        for (int x = layout.Left; x < layout.Left + layout.Width; ++x)
            candidates.push_back({outline.Value(outline.U(x), outline.V(y)), x, y});
    // Pixels just outside the fitted outline make up the count, nearest first.
    // Mirror images tie exactly; lower rows then win, where the water gathers,
    // and the left side before the right, so the result never depends on the
    // sort's handling of equal keys.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.Value != b.Value)
            return a.Value < b.Value;
        if (a.Y != b.Y)
            return a.Y > b.Y;
        return a.X < b.X;
    });
    std::vector<bool> mask(kFrameSide * kFrameSide, false);
    for (int i = 0; i < layout.Pixels; ++i)
        mask[static_cast<std::size_t>(candidates[i].Y) * kFrameSide + candidates[i].X] = true;

    int left = kFrameSide, right = -1, top = kFrameSide, bottom = -1;
    for (int y = 0; y < kFrameSide; ++y) {
        for (int x = 0; x < kFrameSide; ++x) {
            if (mask[static_cast<std::size_t>(y) * kFrameSide + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (left != layout.Left || top != layout.Top || right - left + 1 != layout.Width ||
        bottom - top + 1 != layout.Height)
        throw std::logic_error("drop of " + std::to_string(layout.Pixels) + " pixels does not fill its box");
    return mask;
}

const Color kUpperBody = FromBytes(231, 207, 166);
const Color kLowerBody = FromBytes(252, 245, 224);
const Color kBand = FromBytes(214, 180, 136);
const Color kCaustic = FromBytes(255, 252, 238);
const Color kWhite = FromBytes(255, 255, 255);
const Color kRimDark = FromBytes(190, 142, 98);
const Color kRimLight = FromBytes(232, 208, 170);
const Color kFlash = FromBytes(255, 252, 242);
const Color kFlashRim = FromBytes(251, 244, 228);

// A clear bead lit from the upper left. Water shows the world upside down:
// its top half is the darker ground (a deeper cream), its bottom half the
// bright sky, gathered into a glowing crescent inside the lower rim. The rim
// darkens where light leaves the surface at a grazing angle, most on the
// side away from the light; a sharp glint sits at the upper left.
Color ShadeBead(const DropOutline& outline, double u, double v, bool onOutline)
{
    const double down = outline.FromWidest(v);
    const double radius = std::min(1.0, outline.Radius(u, v));
    const double length = std::max(1e-6, std::hypot(u, down));
    const double awayFromLight = (u * 0.55 + down * 0.83) / length * std::min(1.0, radius * 3); // -1..1
    const float lowerRight = Clamp01(static_cast<float>(0.5 + 0.5 * awayFromLight));

    Color c = Mix(kUpperBody, kLowerBody, SmoothStep(-0.55f, 0.6f, static_cast<float>(down + 0.25 * u)));
    // The horizon seen through the water, curved by the lens: a soft band.
    const double horizon = (down + 0.05 - 0.3 * u * u) / 0.2;
    c = Mix(c, kBand, static_cast<float>(0.4 * std::exp(-horizon * horizon)));

    const double band = std::exp(-std::pow((radius - 0.68) / 0.2, 2));
    c = Mix(c, kCaustic, static_cast<float>(0.9 * band * std::pow(std::max(0.0, awayFromLight), 1.2)));

    const float rim = SmoothStep(0.62f, 1.0f, static_cast<float>(radius));
    c = Mix(c, kRimDark, rim * (0.2f + 0.55f * lowerRight));

    // The glint: a small oval, soft at its edge, tilted with the light.
    const double gx = (u + 0.36) / 0.24;
    const double gy = (down + 0.46) / 0.17;
    const double glint = std::exp(-std::pow(gx * gx + gy * gy, 1.6));
    c = Mix(c, kWhite, static_cast<float>(std::min(1.0, glint * 1.3)));
    // and its faint twin across the drop, reflected back inside.
    const double tx = (u - 0.42) / 0.12;
    const double ty = (down - 0.5) / 0.1;
    c = Mix(c, kWhite, static_cast<float>(0.55 * std::exp(-(tx * tx + ty * ty))));

    // The sky mirrored in the upper left of the rim: a thin light arc.
    const float arc = static_cast<float>(std::exp(-std::pow((radius - 0.86) / 0.08, 2)) *
                                         std::pow(std::max(0.0, -awayFromLight), 2.0));
    c = Mix(c, kCaustic, 0.7f * arc);

    if (onOutline)
        c = Mix(c, Mix(kRimLight, kRimDark, lowerRight), 0.6f);
    return c;
}

bool OnOutline(const std::vector<bool>& mask, int x, int y)
{
    const auto inside = [&mask](int px, int py) {
        return px >= 0 && py >= 0 && px < kFrameSide && py < kFrameSide &&
               mask[static_cast<std::size_t>(py) * kFrameSide + px];
    };
    return !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
}

// The key colour must never appear inside a drop, or that pixel would vanish.
Rgb AvoidKey(Rgb p)
{
    if (p == kKeyColour)
        p.G = static_cast<std::uint8_t>(p.G + 1);
    return p;
}

void CheckFrame(int frame)
{
    if (frame < 0 || frame >= kFrameCount)
        throw std::out_of_range("no sweat frame " + std::to_string(frame));
}

} // namespace

std::vector<bool> DropMask(int frame)
{
    CheckFrame(frame);
    return DropMask(kDropFrames[frame]);
}

std::vector<bool> DropMask(const DropFrameLayout& layout)
{
    return BuildMask(layout);
}

Raster DrawSweatFrame(int frame)
{
    CheckFrame(frame);
    return DrawSweatFrame(kDropFrames[frame]);
}

Raster DrawSweatFrame(const DropFrameLayout& layout)
{
    const DropOutline outline(layout, FitExponent(layout));
    const std::vector<bool> mask = BuildMask(layout);
    Raster picture(kFrameSide, kFrameSide, kKeyColour);
    for (int y = 0; y < kFrameSide; ++y) {
        for (int x = 0; x < kFrameSide; ++x) {
            if (!mask[static_cast<std::size_t>(y) * kFrameSide + x])
                continue;
            const bool edge = OnOutline(mask, x, y);
            const Color c =
                layout.Flash ? (edge ? kFlashRim : kFlash) : ShadeBead(outline, outline.U(x), outline.V(y), edge);
            picture.At(x, y) = AvoidKey(ToRgb(c));
        }
    }
    return picture;
}

Raster DrawSweatStrip()
{
    Raster strip(kFrameSide * kFrameCount, kFrameSide, kKeyColour);
    for (int frame = 0; frame < kFrameCount; ++frame) {
        const Raster square = DrawSweatFrame(frame);
        for (int y = 0; y < kFrameSide; ++y)
            for (int x = 0; x < kFrameSide; ++x)
                strip.At(frame * kFrameSide + x, y) = square.At(x, y);
    }
    return strip;
}

} // namespace pictures
