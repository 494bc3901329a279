// Lines in absolute screen coordinates, one per write mode, without clipping
// by the viewport. Points off the screen are dropped, so no call ever writes
// outside the framebuffer.
#pragma once

#include <cstdint>

void copyLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void xorLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void orLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void andLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
