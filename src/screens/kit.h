// The furniture every screen shares: boxes, four ways of placing text, the
// logo, the answer board, the slide frame and the title panel.
#pragma once

#include <cstdint>

void fillBox(int16_t colour, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void drawCentredText(int16_t x, int16_t y, const char* text);
void drawSmallCentredText(int16_t x, int16_t y, const char* text);
void drawKernedText(int16_t x, int16_t y, const char* text);
void drawSmallText(int16_t x, int16_t y, const char* text);
void drawLogo(int16_t x, int16_t fadeIn);
// A button's edges: top and left in the first colour, bottom and right in the
// second (raised: light then dark; sunken: the other way round).
void drawBevel(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t firstColour, int16_t secondColour);
void drawBoard();
void drawSlideFrame();
void drawTitlePanel();
