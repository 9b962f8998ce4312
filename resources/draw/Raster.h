#pragma once
// An 8-bit RGB picture held top row first, and the float colour type the
// drawing code works in before it rounds to bytes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    bool operator==(const Rgb&) const = default;
};

struct Raster {
    int Width = 0;
    int Height = 0;
    std::vector<Rgb> Pixels; // row y starts at y * Width; y = 0 is the top row

    Raster() = default;
    Raster(int width, int height, Rgb fill = {})
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, fill)
    {
    }

    Rgb& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    const Rgb& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }

    bool operator==(const Raster&) const = default;
};

// Channels in 0..1 (sRGB-encoded, as the bytes will be).
struct Color {
    float R = 0;
    float G = 0;
    float B = 0;

    Color& operator+=(const Color& o)
    {
        R += o.R;
        G += o.G;
        B += o.B;
        return *this;
    }
};

inline Color operator+(Color a, const Color& b)
{
    return a += b;
}
inline Color operator-(const Color& a, const Color& b)
{
    return {a.R - b.R, a.G - b.G, a.B - b.B};
}
inline Color operator*(const Color& a, float k)
{
    return {a.R * k, a.G * k, a.B * k};
}
inline Color operator*(const Color& a, const Color& b)
{
    return {a.R * b.R, a.G * b.G, a.B * b.B};
}

inline constexpr Color FromBytes(int r, int g, int b)
{
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f};
}

inline float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

inline float SmoothStep(float edge0, float edge1, float v)
{
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

inline Color Mix(const Color& a, const Color& b, float t)
{
    return a + (b - a) * t;
}

// Screen blend: brightens towards white without overshooting, as light does.
inline Color Screen(const Color& base, const Color& light)
{
    return {1 - (1 - base.R) * (1 - light.R), 1 - (1 - base.G) * (1 - light.G), 1 - (1 - base.B) * (1 - light.B)};
}

// dither is added in byte units before rounding (about -1..1 breaks up banding).
inline Rgb ToRgb(const Color& c, float dither = 0.0f)
{
    const auto channel = [dither](float v) {
        const float scaled = std::floor(Clamp01(v) * 255.0f + 0.5f + dither);
        return static_cast<std::uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
    };
    return {channel(c.R), channel(c.G), channel(c.B)};
}

inline Color ToColor(const Rgb& p)
{
    return FromBytes(p.R, p.G, p.B);
}

} // namespace pictures
