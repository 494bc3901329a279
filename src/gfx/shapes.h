// Rectangle outlines and filled rectangles, clipped to the viewport and drawn
// with the state's colour and write mode.
#pragma once

#include <cstdint>

void drawRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t fillRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
