// What the program adds to the keyboard BIOS and the clock (the rest it
// reads from platform/platform.h directly): whether a key is held down, and
// pauses counted in clock ticks.
#pragma once

#include <cstdint>

int16_t isKeyHeld(); // 1 while the last code at the controller port is a key going down
void waitTicks(int16_t count);
void waitForKeyRelease(); // the release-and-flush after an accepted choice
