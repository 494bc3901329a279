// The window backend's keys, shared between its files (nothing here is
// seen outside src/backends/sdl/).
#pragma once

#include <cstdint>

namespace sdlwindow {

// The key word the keyboard BIOS gives for a host key with the modifiers held,
// or 0 when the BIOS gives none (a modifier alone). `scanCode` is the PC scan
// code, also for keys that give no key word.
uint16_t keyWordFor(int sdlScancode, int sdlModifiers, uint8_t* scanCode);

} // namespace sdlwindow
