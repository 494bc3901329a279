// Mouse input from the host into the mouse driver (driver units: x 0..639,
// y 0..199 in the graphics mode).
#pragma once

#include <cstdint>

namespace machine {

void setMousePresent(bool present);
void mouseMovedTo(int32_t x, int32_t y);  // kept within the driver's limits
void mouseButtonsChanged(int16_t buttons); // bit 0 left, bit 1 right, bit 2 middle
// Input reaches the program in the order it came: a press or release behind a
// movement is shown once the program has read that movement. True while some
// is still held back, so a backend keeps polling rather than sleeping.
bool mouseInputWaiting();

void resetMouse(); // power-on state (resetMachine)

} // namespace machine
