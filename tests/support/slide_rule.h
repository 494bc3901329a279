// The slide a quiz turn shows, worked out independently of the program: the
// generator seeded with the low 16 bits of the seconds, the first draw modulo
// 20 that is not the previous slide.
#pragma once

#include <cstdint>

inline int expectedSlide(uint32_t seconds, int previous) {
    uint32_t state = seconds & 0xFFFF;
    for (;;) {
        state = state * 22695477u + 1u;
        int r = static_cast<int>((state >> 16) & 0x7FFF) % 20;
        if (r != previous) return r;
    }
}
