#include "Noise.h"

#include <cmath>

namespace pictures {

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    // A few rounds of multiply-xorshift mixing; good enough to look random.
    std::uint32_t h = seed * 0x9E3779B9u ^ a * 0x85EBCA6Bu ^ b * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float HashUnit(int x, int y, std::uint32_t seed)
{
    return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) *
           (1.0f / 16777216.0f);
}

float ValueNoise(float x, float y, std::uint32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    float tx = x - fx;
    float ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = HashUnit(ix, iy, seed);
    const float b = HashUnit(ix + 1, iy, seed);
    const float c = HashUnit(ix, iy + 1, seed);
    const float d = HashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fractal(float x, float y, int octaves, std::uint32_t seed)
{
    float sum = 0;
    float weight = 1;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
        // Rotate a little between octaves so the lattice does not show.
        const float nx = x * 1.6f - y * 1.2f;
        y = x * 1.2f + y * 1.6f;
        x = nx;
    }
    return sum / total;
}

float DitherAt(int x, int y, std::uint32_t seed)
{
    return HashUnit(x, y, seed) + HashUnit(x, y, seed ^ 0x5BD1E995u) - 1.0f;
}

std::uint32_t Generator::Next()
{
    State += 0x9E3779B9u;
    std::uint32_t z = State;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

float Generator::Between(float low, float high)
{
    return low + (high - low) * static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

} // namespace pictures
