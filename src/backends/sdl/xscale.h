// The window backend's server-side scaling, shared between its files (nothing here is
// seen outside src/backends/sdl/).
#pragma once

#include <cstdint>

#include "backends/sdl/present.h"
#include "backends/sdl/scale.h"

namespace sdlwindow {

// On X with the RENDER extension the 320 by 200 picture goes to the X server,
// which scales it into the window; elsewhere the picture is fitted here.
bool serverScaling();         // sets it up for the current window on first use; false: fit here
void forgetServerScaling();   // the window is new or going
uint32_t* serverPixels();     // the picture to send, 320 0x00RRGGBB words a row, free to write
// Sends the `changed` framebuffer pixels and has them scaled into `target`;
// `full` also paints the black bars round it.
void serverPresent(Box changed, PictureRect target, int windowWidth, int windowHeight, bool full);
void blackWindow(int windowWidth, int windowHeight);
void waitForDisplay();        // until the X server has done all it was sent (for the benchmark)

} // namespace sdlwindow
