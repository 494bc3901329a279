// Placing text: centred on a column, or one character at a time with the
// per-character advances that make the 8-pixel cells look proportional
// (screens/text_metrics.h). Drawn with the text colours and style set.
#pragma once

#include <cstdint>

void drawCentredText(int16_t x, int16_t y, const char* text);
void drawSmallCentredText(int16_t x, int16_t y, const char* text);
void drawKernedText(int16_t x, int16_t y, const char* text);
void drawSmallText(int16_t x, int16_t y, const char* text);
