#include "Random.h"

void TRandom::Seed(uint32_t seed)
{
    FState = seed;
    Next();
}

int TRandom::Next()
{
    // Unsigned, so the product wraps modulo 2^32 instead of overflowing.
    FState = FState * 22695477u + 1u;
    return static_cast<int>((FState >> 16) & 0x7FFFu);
}
