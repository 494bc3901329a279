// Text in 8-pixel-wide cells from the active character set, at absolute
// positions; the first cell starts 8 pixels right of x.
#pragma once

#include <cstdint>

// Every character cell is this wide, and drawString's first cell starts this
// far right of the x it is given.
constexpr int32_t CellWidth = 8;

void drawString(int16_t x, int16_t y, const char* text);
void drawGlyphTransparent(uint8_t code, int16_t x, int16_t y, int16_t rowSkip, int16_t foreground);
void drawGlyphOpaque(uint8_t code, int16_t x, int16_t y, int16_t rowSkip, int16_t foreground, int16_t background);
