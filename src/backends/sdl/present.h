// The window backend's picture, shared between its files (nothing here is
// seen outside src/backends/sdl/).
#pragma once

#include <cstdint>

namespace sdlwindow {

// The frame goes out through backend::showFrame (platform/backend.h).
void requestRedraw();    // the window was exposed or resized
void forgetPresented();  // the renderer is new: everything must be drawn again
// Where the 4:3 picture lies in the window, in window pixels.
struct PictureRect {
    int x, y, w, h;
};
PictureRect pictureRect();
// Sends what changed (or the whole window) at once, whatever the refresh (for the benchmark).
void presentNow(bool whole);
void setRefreshRate(int hertz);

} // namespace sdlwindow
