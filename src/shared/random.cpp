// The program's pseudo-random generator.
#include "shared/random.h"

namespace {
uint32_t state = 1; // unseeded at every program start
}

void seedRandom(uint32_t seed) { state = seed; }

int16_t nextRandom() {
    state = state * 22695477u + 1u;
    return static_cast<int16_t>((state >> 16) & 0x7FFF);
}
