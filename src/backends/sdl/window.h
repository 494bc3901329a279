// The window backend's window, shared between its files (nothing here is
// seen outside src/backends/sdl/).
#pragma once

#include <cstdint>

namespace sdlwindow {

void showWindow();       // creates the window on first use; exits with status 2 when it cannot
void hideWindow();
void closeWindow();      // destroys it and quits SDL (a lost display is left alone)
bool windowShown();      // shown and not minimised: worth presenting to
void toggleFullscreen();
void setTitle(const char* text);
void* windowHandle();    // the host window, opaque outside the window's own files

} // namespace sdlwindow
