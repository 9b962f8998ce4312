#pragma once
// Deterministic pseudo-randomness for the pictures: integer hashing, smooth
// value noise and a fixed-seed generator. Same numbers on every run, so the
// pictures come out byte for byte the same.
#include <cstdint>

namespace pictures {

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

// Uniform in [0, 1) from a lattice point.
float HashUnit(int x, int y, std::uint32_t seed);

// Smooth noise in [0, 1] with features about one unit apart.
float ValueNoise(float x, float y, std::uint32_t seed);

// Sum of octaves of ValueNoise, normalised to [0, 1].
float Fractal(float x, float y, int octaves, std::uint32_t seed);

// Triangular dither in byte units (-1..1) for pixel (x, y); a triangular
// distribution hides banding without the pattern of an ordered matrix.
float DitherAt(int x, int y, std::uint32_t seed);

// A small fixed-seed generator (SplitMix32-style) for placing things.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : State(seed) {}

    std::uint32_t Next();
    // Uniform in [low, high).
    float Between(float low, float high);

private:
    std::uint32_t State;
};

} // namespace pictures
