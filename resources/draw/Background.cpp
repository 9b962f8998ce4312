#include "Background.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pictures {

namespace {

constexpr float kHorizon = 318.0f;
constexpr float kSunX = 424.0f;
constexpr float kSunY = 132.0f;
constexpr float kSunRadius = 44.0f;

struct Stop {
    float At;
    Color Value;
};

template <int N> Color Gradient(const Stop (&stops)[N], float t)
{
    if (t <= stops[0].At)
        return stops[0].Value;
    for (int i = 1; i < N; ++i) {
        if (t <= stops[i].At) {
            const float k = SmoothStep(0, 1, (t - stops[i - 1].At) / (stops[i].At - stops[i - 1].At));
            return Mix(stops[i - 1].Value, stops[i].Value, k);
        }
    }
    return stops[N - 1].Value;
}

const Stop kSky[] = {
    {0.00f, FromBytes(176, 72, 52)},
    {0.35f, FromBytes(214, 106, 58)},
    {0.70f, FromBytes(236, 148, 76)},
    {1.00f, FromBytes(246, 190, 112)},
};

const Stop kSea[] = {
    {0.00f, FromBytes(236, 166, 96)},
    {0.18f, FromBytes(202, 112, 70)},
    {0.60f, FromBytes(150, 72, 58)},
    {1.00f, FromBytes(104, 46, 46)},
};

const Color kSunCore = FromBytes(255, 252, 238);
const Color kSunGlow = FromBytes(255, 214, 140);
const Color kHaze = FromBytes(248, 196, 122);
const Color kFarHill = FromBytes(208, 128, 92);
const Color kNearHill = FromBytes(140, 70, 62);
const Color kCloudLit = FromBytes(244, 194, 146);
const Color kCloudShade = FromBytes(200, 114, 88);

float Distance(float x, float y, float cx, float cy)
{
    return std::hypot(x - cx, y - cy);
}

// Air over hot sea and land wavers most near the horizon.
float ShimmerOffset(float x, float y)
{
    const float q = (y - kHorizon) / 26.0f;
    const float nearHorizon = std::exp(-q * q);
    if (nearHorizon < 1e-3f)
        return 0;
    return nearHorizon *
           (1.8f * std::sin(y * 1.7f + std::sin(x * 0.021f) * 3.0f) + 0.9f * std::sin(y * 3.1f + x * 0.013f));
}

// Top edge of the headlands: the far ridge on the left, a low island on the right.
float FarRidge(float x)
{
    const float t = (x / 300.0f - 0.18f) / 0.55f;
    const float rise = 108.0f * std::exp(-t * t);
    const float rough = 6.0f * (Fractal(x * 0.012f, 3.0f, 4, 11) - 0.5f);
    return kHorizon - std::max(0.0f, rise + rough * SmoothStep(0.0f, 12.0f, rise));
}

float NearRidge(float x)
{
    const float t = (x + 60.0f) / 260.0f;
    const float rise = 74.0f * std::exp(-std::pow(t / 0.8f, 2.0f));
    const float rough =
        6.0f * (Fractal(x * 0.02f, 7.0f, 4, 23) - 0.5f) + 2.0f * (Fractal(x * 0.15f, 2.0f, 2, 29) - 0.5f);
    return kHorizon + 6.0f - std::max(0.0f, rise + rough);
}

float IslandRidge(float x)
{
    const float rise = 16.0f * std::exp(-std::pow((x - 585.0f) / 48.0f, 2.0f)) +
                       7.0f * std::exp(-std::pow((x - 520.0f) / 30.0f, 2.0f));
    return kHorizon - rise;
}

// A towering summer cloud behind the left headland, built from billows:
// spheres stacked narrower towards the top, lit from the sun's side.
struct Billow {
    float X, Y, Radius, Depth;
};

const std::vector<Billow>& CloudBillows()
{
    static const std::vector<Billow> billows = [] {
        std::vector<Billow> list;
        Generator random(0xC10Du);
        const float baseY = 258.0f;
        const float topY = 104.0f;
        const int layers = 6;
        for (int layer = 0; layer < layers; ++layer) {
            const float t = static_cast<float>(layer) / (layers - 1); // 0 at the base
            const float y = baseY + (topY - baseY) * t;
            const float halfWidth = 165.0f * (1.0f - 0.6f * t) * (1.0f - 0.3f * t * t);
            const float radius = 52.0f * (1.0f - 0.38f * t);
            const float centre = 150.0f + 22.0f * t; // the tower leans a little towards the sun
            const int across = std::max(2, static_cast<int>(halfWidth * 2 / (radius * 1.25f)));
            for (int i = 0; i < across; ++i) {
                const float k = (static_cast<float>(i) + 0.5f) / static_cast<float>(across) * 2 - 1;
                list.push_back({centre + k * halfWidth * 0.85f + random.Between(-10, 10),
                                y + random.Between(-10, 10) + k * k * 22.0f,
                                radius * random.Between(0.8f, 1.2f) * (1.0f - 0.2f * std::abs(k)),
                                random.Between(0, 14) - std::abs(k) * 12.0f});
            }
        }
        return list;
    }();
    return billows;
}

struct CloudSample {
    float Cover = 0; // 0..1
    float Lit = 0;   // -1..1, facing the sun
};

// The cloud's surface is a soft maximum of the billows' heights, so their
// seams round off instead of showing as creases.
CloudSample CloudAt(float x, float y)
{
    CloudSample sample;
    if (x < -60 || x > 400 || y < 30 || y > 320)
        return sample;
    const float bumps = Fractal(x * 0.04f, y * 0.04f, 4, 37) - 0.5f;
    constexpr float softness = 7.0f;
    float inside = -1e9f;
    float weightSum = 0;
    float slopeX = 0;
    float slopeY = 0;
    float highest = -1e9f;
    struct Hit {
        float Height, SlopeX, SlopeY;
    };
    Hit hits[64];
    int hitCount = 0;
    for (const Billow& b : CloudBillows()) {
        const float dx = x - b.X;
        const float dy = y - b.Y;
        const float d2 = dx * dx + dy * dy;
        inside = std::max(inside, b.Radius - std::sqrt(d2));
        if (d2 < b.Radius * b.Radius && hitCount < 64) {
            const float h = std::max(b.Radius * 0.2f, std::sqrt(b.Radius * b.Radius - d2));
            hits[hitCount++] = {h + b.Depth, dx / h, dy / h};
            highest = std::max(highest, h + b.Depth);
        }
    }
    for (int i = 0; i < hitCount; ++i) {
        const float w = std::exp((hits[i].Height - highest) / softness);
        weightSum += w;
        slopeX += w * hits[i].SlopeX;
        slopeY += w * hits[i].SlopeY;
    }
    sample.Cover = SmoothStep(-2.0f, 2.0f, inside + bumps * 10.0f);
    if (weightSum > 0) {
        slopeX /= weightSum;
        slopeY /= weightSum;
        const float length = std::sqrt(slopeX * slopeX + slopeY * slopeY + 1);
        const float nx = slopeX / length;
        const float ny = slopeY / length;
        const float nz = 1 / length;
        // Towards the sun: right, a little up, and out of the picture.
        sample.Lit = nx * 0.74f + ny * -0.3f + nz * 0.6f + bumps * 0.5f;
    }
    return sample;
}

Color Sky(float x, float y)
{
    Color c = Gradient(kSky, y / kHorizon);
    // Clouds first, so the sun's glow and the haze lie over them.
    const CloudSample cloud = CloudAt(x, y);
    if (cloud.Cover > 0) {
        Color cloudColour = Mix(kCloudShade, kCloudLit, SmoothStep(-0.35f, 0.85f, cloud.Lit));
        // Lower down the cloud stands in thicker air.
        cloudColour = Mix(cloudColour, kHaze, 0.5f * SmoothStep(120.0f, 290.0f, y));
        c = Mix(c, cloudColour, cloud.Cover * 0.8f);
    }
    const float d = Distance(x, y, kSunX, kSunY);
    const float glow = 0.75f * std::exp(-std::pow(d / 95.0f, 2.0f)) + 0.35f * std::exp(-d / 230.0f);
    c = Screen(c, kSunGlow * Clamp01(glow));
    const float haze = std::exp(-(kHorizon - y) / 45.0f);
    c = Mix(c, kHaze, 0.55f * haze);
    // The disc: white-hot, its edge blurred by the glare.
    const float disc = 1.0f - SmoothStep(kSunRadius - 1.5f, kSunRadius + 3.5f, d);
    c = Mix(c, kSunCore, disc);
    return c;
}

Color Sea(float x, float y)
{
    const float depth = (y - kHorizon) / (kBackgroundHeight - kHorizon); // 0 at the horizon
    Color c = Gradient(kSea, depth);
    // Waves: streaks long across and squeezed towards the horizon.
    const float perspective = 0.08f + depth;
    const float wave = Fractal(x * 0.035f / perspective * 0.4f, y * 0.9f / std::sqrt(perspective) * 0.25f, 4, 53);
    c = c * (0.94f + 0.12f * wave);
    // The sun's path on the water: broken glitter, widening towards us.
    const float width = 14.0f + depth * 110.0f;
    const float path = std::exp(-std::pow((x - kSunX) / width, 2.0f));
    const float glitter = SmoothStep(0.52f, 0.8f, wave + 0.18f * (1.0f - depth));
    c = Screen(c, kSunGlow * (path * (0.25f + 0.6f * glitter) * (1.0f - 0.55f * depth)));
    const float haze = std::exp(-(y - kHorizon) / 14.0f);
    return Mix(c, kHaze, 0.6f * haze);
}

} // namespace

Color SceneAt(float x, float y)
{
    const float wx = x + ShimmerOffset(x, y);
    Color c = y < kHorizon ? Sky(wx, y) : Sea(wx, y);

    // Headlands in layers: haze makes the farther one paler.
    // No ridge reaches above kHorizon - 120, so the sky higher up skips their noise.
    if (y > kHorizon - 120 && y < kHorizon + 14) {
        const float farEdge = FarRidge(wx);
        if (y >= farEdge && y < kHorizon + 2) {
            const float down = Clamp01((y - farEdge) / 90.0f);
            const Color land = Mix(kFarHill, Mix(kFarHill, kHaze, 0.35f), 1.0f - down);
            c = Mix(land, kHaze, 0.3f * std::exp(-(kHorizon - y) / 20.0f));
        }
        const float islandEdge = IslandRidge(wx);
        if (y >= islandEdge && y < kHorizon + 1 && islandEdge < kHorizon - 0.5f)
            c = Mix(kFarHill, kHaze, 0.45f);
        const float nearEdge = NearRidge(wx);
        if (y >= nearEdge && y < kHorizon + 12.0f - std::max(0.0f, wx - 40.0f) * 0.06f) {
            const float grain = Fractal(wx * 0.08f, y * 0.08f, 3, 61);
            c = kNearHill * (0.92f + 0.16f * grain);
            // Sunlit slope facing right.
            c = Mix(c, kFarHill, 0.25f * Clamp01((wx - 60.0f) / 150.0f));
        }
    }

    // Hot air rising off the water: faint wavering bright ripples.
    const float q = (y - kHorizon + 5.0f) / 15.0f;
    const float rising = std::exp(-q * q);
    if (rising > 1e-3f) {
        const float ripple = std::sin(y * 2.3f + 7.0f * ValueNoise(x * 0.012f, y * 0.05f, 71));
        c = Screen(c, kHaze * (0.09f * rising * std::max(0.0f, ripple) * ValueNoise(x * 0.02f, y * 0.1f, 73)));
    }

    // Gentle vignette keeps the eye in the middle.
    const float nx = (x - 320.0f) / 320.0f;
    const float ny = (y - 220.0f) / 260.0f;
    const float vignette = 1.0f - 0.16f * SmoothStep(0.3f, 1.4f, nx * nx + ny * ny);
    return c * vignette;
}

Raster RenderScene(float left, float top, float width, float height, int columns, int rows, int samples)
{
    Raster picture(columns, rows);
    const float stepX = width / static_cast<float>(columns);
    const float stepY = height / static_cast<float>(rows);
    const float weight = 1.0f / static_cast<float>(samples * samples);
    for (int py = 0; py < rows; ++py) {
        for (int px = 0; px < columns; ++px) {
            Color sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const float x = left + (static_cast<float>(px) +
                                            (static_cast<float>(sx) + 0.5f) / static_cast<float>(samples)) *
                                               stepX;
                    const float y =
                        top + (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / static_cast<float>(samples)) *
                                  stepY;
                    sum += SceneAt(x, y);
                }
            }
            picture.At(px, py) = ToRgb(sum * weight, DitherAt(px, py, 0x5EA5u));
        }
    }
    return picture;
}

Raster DrawBackground()
{
    return RenderScene(0, 0, kBackgroundWidth, kBackgroundHeight, kBackgroundWidth, kBackgroundHeight, 4);
}

} // namespace pictures
