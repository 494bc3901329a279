// The first graphics screen: keyboard (F1) or mouse (F2) control.
#pragma once

#include <cstdint>

constexpr int16_t KeyboardControl = 0;
constexpr int16_t MouseControl = 1;

extern int16_t controlMode;

void selectControlMode();
void drawSparkle(int16_t x, int16_t y, int16_t colour);
