// The drawing state and its setters.
#include "gfx/graphics_state.h"

// Holds the one state that the pixel, line and text code reads at each call, so a setter affects
// later drawing only.
GraphicsState graphicsState = {};

int16_t setViewport(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (right <= left || bottom <= top) return -1;
    // right and bottom need no test against 0, since they already exceed left and top.
    if (left < 0 || left > 319 || top < 0 || top > 199 || right > 319 || bottom > 199) return -1;
    graphicsState.viewport = {left, top, right, bottom};
    return 0;
}

// Any value is stored; the drawing switches treat all but 1 to 3 as Copy.
void setWriteMode(int16_t mode) { graphicsState.writeMode = mode; }
int16_t getWriteMode() { return graphicsState.writeMode; }

int16_t setColour(int16_t colour) {
    if (colour < 0 || colour > 255) return -1;
    graphicsState.colour = colour;
    return 0;
}

int16_t getColour() { return graphicsState.colour; }
