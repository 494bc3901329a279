// The window backend's picture, shared between its files (nothing here is
// seen outside src/platform/sdl/).
#pragma once

#include <cstdint>

namespace sdlwindow {

// Presents when the picture or palette changed (or the window needs a redraw),
// at most once per display refresh. Returns the nanoseconds until a held-back
// present may go out, or 0 when nothing waits.
int64_t presentIfChanged();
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
