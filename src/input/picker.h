// The answer picker: an exclusive-or arrow moved over the answer board by
// keys or by the mouse; a press sinks the button, the release returns its code.
#pragma once

#include <cstdint>

extern int16_t selectionCode;

int16_t pickWithKeyboard();
int16_t pickWithMouse();
int16_t pick(); // the picker of the current control mode
void initMouseArea();
void readMousePointer();
void xorPointer(int16_t x, int16_t y);
void drawButtonBevel(int16_t col, int16_t row, int16_t code, int16_t firstColour, int16_t secondColour);
void showAnswerNames();
