// The window backend's mouse, shared between its files (nothing here is
// seen outside src/platform/sdl/).
#pragma once

#include <cstdint>

namespace sdlwindow {

void mouseMoved(int windowX, int windowY);
void mouseButton(int windowX, int windowY, uint8_t sdlButton, bool down);
void pointerLeft();      // the pointer left the window: the host's shows again
int64_t releaseDue();    // nanoseconds until a held-back release is due, 0 when none
bool releaseHeldBack();  // lets go of the buttons held long enough; true when any

} // namespace sdlwindow
