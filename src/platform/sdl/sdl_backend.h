// The SDL2 window backend's own parts, shared between its files: the window
// and its picture, the host key map, the event pump, the monotonic clock and
// the terminal. Nothing here is seen outside src/platform/sdl/.
#pragma once

#include <cstdint>

#include "platform/sdl/scale.h"

namespace sdlwindow {

// ---- Window (window.cpp) -----------------------------------------------------
void showWindow();       // creates the window on first use; exits with status 2 when it cannot
void hideWindow();
void closeWindow();      // destroys it and quits SDL
bool windowShown();      // shown and not minimised: worth presenting to
bool windowExists();
void toggleFullscreen();
void setTitle(const char* quizTitle);

// ---- Picture (present.cpp) ---------------------------------------------------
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
void* windowHandle();    // the host window, opaque outside the window's own files

// ---- Server-side scaling (xscale.cpp) ---------------------------------------------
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

// ---- Keys (keys.cpp) -----------------------------------------------------------
// The key word the keyboard BIOS gives for a host key with the modifiers held,
// or 0 when the BIOS gives none (a modifier alone). `scanCode` is the PC scan
// code, also for keys that give no key word.
uint16_t keyWordFor(int sdlScancode, int sdlModifiers, uint8_t* scanCode);

// ---- Mouse (mouse.cpp) -------------------------------------------------------------
void mouseMoved(int windowX, int windowY);
void mouseButton(int windowX, int windowY, uint8_t sdlButton, bool down);
void pointerLeft();      // the pointer left the window: the host's shows again
int64_t releaseDue();    // nanoseconds until a held-back release is due, 0 when none
bool releaseHeldBack();  // lets go of the buttons held long enough; true when any

// ---- Input (input.cpp) -----------------------------------------------------------
void resetPollState();   // the program paced itself: polling starts afresh

// ---- Clock (timing.cpp) ----------------------------------------------------------
int64_t monotonicNanoseconds();
int64_t nanosecondsToNextTick(); // until the next tick edge, at least 1

// ---- Terminal (terminal.cpp) ------------------------------------------------------
void restoreTerminal();

} // namespace sdlwindow
