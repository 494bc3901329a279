// The text colours and style of the graphics state: upright or not, opaque or
// transparent, and the character height (the built-in 8, 14 or 16-row set).
#pragma once

#include <cstdint>

void setTextColours(int16_t foreground, int16_t background);
void setTextStyle(int16_t upright, int16_t opaque, int16_t height);
