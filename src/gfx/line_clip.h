// A line in viewport coordinates, cut to the viewport and drawn with the
// state's colour and write mode.
#pragma once

#include <cstdint>

void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
