// The control-mode screen's colour ramps: step k times a factor held as a
// double, the product taken exactly and truncated. The double nearest 1.2 lies
// just below it, so the green ramp gives 5, not 6, at step 5.
#pragma once

#include <cstdint>

// For steps 0..1000 and factors from 0 up to below 16; anything else gives 0.
int16_t rampValue(int16_t step, double factor);
