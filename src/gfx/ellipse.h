// Ellipse outlines, clipped to the viewport and drawn with the state's colour
// and write mode.
#pragma once

#include <cstdint>

void drawEllipse(int16_t xc, int16_t yc, int16_t rx, int16_t ry);
