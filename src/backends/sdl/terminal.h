// The window backend's terminal, shared between its files (nothing here is
// seen outside src/backends/sdl/).
#pragma once

#include <cstdint>

namespace sdlwindow {

void restoreTerminal();

} // namespace sdlwindow
