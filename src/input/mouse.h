// The mouse driver's results the program keeps, in the one record, and the
// services that fill it. Positions are in driver units: x twice the pixel
// column, y the pixel row. The driver's other services the program calls
// from platform/platform.h directly.
#pragma once

#include <cstdint>

struct MouseState {
    int16_t resetStatus, buttonCount; // the reset's answer: -1 with a driver, else 0
    int16_t x, y;
    int16_t motionX, motionY; // mickeys since the last read
};

extern MouseState mouseState;

void mouseReset(MouseState& state);
int16_t mouseGetButtons();
void mouseGetPosition(MouseState& state);
void mouseSetRange(int16_t minX, int16_t maxX, int16_t minY, int16_t maxY);
void mouseReadMotion(MouseState& state);
