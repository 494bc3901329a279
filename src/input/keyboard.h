// Keys by scan code, and pauses counted in clock ticks.
#pragma once

#include <cstdint>

uint16_t readKey();
uint16_t peekKey();
int16_t isKeyHeld();
void flushKeyboard();
int16_t consoleKeyWaiting();
uint32_t readTickCount();
void waitTicks(int16_t count);
void waitForKeyRelease(); // the release-and-flush after an accepted choice
