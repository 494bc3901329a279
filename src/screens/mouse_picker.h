// The mouse picker: the arrow follows the mouse over the board; any mouse
// button presses the button under it.
#pragma once

#include <cstdint>

#include "screens/picker.h"

int16_t pickWithMouse();
void initMouseArea();   // the driver's limits keep the arrow on the board
void readMousePointer(); // after any button is let go, the position within the limits
// The button under a mouse position in driver units; on button 21 the right
// half is Start.
BoardHit mouseHit(int16_t x, int16_t y);

// A driver position, in the mouse's units.
struct BoardPoint {
    int16_t x, y;
};
// Where mouseHit finds the button of selection code `code`: its middle.
BoardPoint mouseMiddleOf(int16_t code);
