#include "screens/ramp.h"

#include <cmath>

// factor = mantissa * 2^(exponent - 53) exactly, and mantissa * step stays
// below 2^63, so nothing is rounded before the truncation.
int16_t rampValue(int16_t step, double factor) {
    if (step <= 0 || step > 1000 || !(factor > 0.0) || !(factor < 16.0)) return 0;
    int exponent = 0;
    double fraction = std::frexp(factor, &exponent);
    uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    uint64_t product = mantissa * static_cast<uint64_t>(step);
    int shift = 53 - exponent; // 49 or more
    return static_cast<int16_t>(shift >= 64 ? 0 : product >> shift);
}
