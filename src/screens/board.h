// The permanent background: the roller bar, the answer board's 21 raised
// buttons, and the frame around the slide window.
#pragma once

#include <cstdint>

// A button's edges: top and left in the first colour, bottom and right in the
// second (raised: light then dark; sunken: the other way round).
void drawBevel(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t firstColour, int16_t secondColour);
void drawBoard();
void drawSlideFrame();
