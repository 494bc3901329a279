// Rectangle outlines, filled rectangles and ellipse outlines, clipped to the
// viewport and drawn with the state's colour and write mode.
#pragma once

#include <cstdint>

void drawRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t fillRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void drawEllipse(int16_t xc, int16_t yc, int16_t rx, int16_t ry);
