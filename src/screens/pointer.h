// The arrow, drawn and removed by exclusive-or, and the bevel of a pressed or
// released button, drawn with the arrow lifted off and put back.
#pragma once

#include <cstdint>

void xorPointer(int16_t x, int16_t y);
void drawButtonBevel(int16_t col, int16_t row, int16_t code, int16_t firstColour, int16_t secondColour);
