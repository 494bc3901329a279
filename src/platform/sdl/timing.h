// The window backend's clock, shared between its files (nothing here is
// seen outside src/platform/sdl/).
#pragma once

#include <cstdint>

namespace sdlwindow {

int64_t monotonicNanoseconds();
int64_t nanosecondsToNextTick(); // until the next tick edge, at least 1
// Whether the program read the tick count since the last call: a polling loop
// that does not watch the clock need not wake at its edges.
bool clockReadSinceLastAsked();

} // namespace sdlwindow
