// Lines and pixels in absolute screen coordinates, one of each per write mode,
// without clipping by the viewport. Points off the screen are dropped, so no
// call ever writes outside the framebuffer.
#pragma once

#include <cstdint>

void copyLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void xorLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void orLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void andLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void copyPixel(int16_t x, int16_t y, int16_t colour);
void xorPixel(int16_t x, int16_t y, int16_t colour);
void orPixel(int16_t x, int16_t y, int16_t colour);
void andPixel(int16_t x, int16_t y, int16_t colour);
int16_t readPixel(int16_t x, int16_t y);
