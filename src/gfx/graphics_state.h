// The graphics layer's one drawing state: viewport, write mode, colour and
// the text style, and the operations that set and read it.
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
