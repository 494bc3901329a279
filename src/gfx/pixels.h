// Single pixels: the four writers and the reader in absolute screen
// coordinates, one per write mode, without the viewport; and putPixel/getPixel
// in viewport coordinates, clipped to it, with the state's write mode. A point
// off the screen is dropped (and reads as 0), so nothing outside the
// framebuffer is touched.
#pragma once

#include <cstdint>

void copyPixel(int16_t x, int16_t y, int16_t colour);
void xorPixel(int16_t x, int16_t y, int16_t colour);
void orPixel(int16_t x, int16_t y, int16_t colour);
void andPixel(int16_t x, int16_t y, int16_t colour);
int16_t readPixel(int16_t x, int16_t y);
void putPixel(int16_t x, int16_t y, int16_t colour);
int16_t getPixel(int16_t x, int16_t y);
