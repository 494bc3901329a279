// The graphics layer's one drawing state, and the clipped, state-driven pixel
// and line operations in viewport-relative coordinates.
#pragma once

#include <cstdint>

enum WriteMode : int16_t { Copy = 0, Xor = 1, Or = 2, And = 3 };

struct Viewport {
    int16_t left, top, right, bottom; // absolute, inclusive
};

struct GraphicsState {
    int16_t textColour;
    int16_t textUpright;
    int16_t textOpaque;
    Viewport viewport;
    int16_t textBackColour;
    int16_t writeMode;
    int16_t colour;
    int16_t textHeight;
};

extern GraphicsState graphicsState;

int16_t setViewport(int16_t left, int16_t top, int16_t right, int16_t bottom);
void setWriteMode(int16_t mode);
int16_t getWriteMode();
int16_t setColour(int16_t colour);
int16_t getColour();
void putPixel(int16_t x, int16_t y, int16_t colour);
int16_t getPixel(int16_t x, int16_t y);
void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
