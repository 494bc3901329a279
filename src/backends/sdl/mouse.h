// The window backend's mouse, shared between its files (nothing here is
// seen outside src/backends/sdl/).
#pragma once

#include <cstdint>

namespace sdlwindow {

void mouseMoved(int windowX, int windowY);
void mouseButton(int windowX, int windowY, uint8_t sdlButton, bool down);
void pointerLeft();      // the pointer left the window: the host's shows again

} // namespace sdlwindow
