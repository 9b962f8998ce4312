#pragma once
// The random numbers of the drop positions. The C run time we link has a
// generator of its own; this one is ours so that a seed gives the same drops
// on every build, 32-bit and 64-bit alike.
#include <cstdint>

class TRandom {
public:
    // State = seed, then one draw is taken and thrown away.
    void Seed(uint32_t seed);
    // State = state * 22695477 + 1 (mod 2^32); yields bits 16 to 30 of the
    // new state, 0 to 32767.
    int Next();

private:
    uint32_t FState = 1; // as if seeded with 0
};
