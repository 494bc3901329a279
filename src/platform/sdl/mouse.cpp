// The mouse: window positions to driver units, the buttons, and the host's
// own pointer, hidden over the picture while the game draws its arrow there.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/mouse.h"

#include "platform/machine/mouse.h"
#include "platform/platform.h"
#include "platform/sdl/present.h"
#include "platform/sdl/timing.h"

namespace {

// A release that comes very soon after its press is held back a moment, so
// that a program polling the buttons sees even the quickest click.
constexpr int64_t ShortestClick = 55000000; // about one clock tick

int16_t buttons = 0;
int64_t pressedAt[3] = {};
int16_t heldBackRelease = 0;
bool cursorHidden = false;

void showHostPointer(bool shown) {
    if (shown != cursorHidden) return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    cursorHidden = !shown;
}

int16_t buttonBit(uint8_t button) {
    if (button == SDL_BUTTON_LEFT) return 1;
    if (button == SDL_BUTTON_RIGHT) return 2;
    if (button == SDL_BUTTON_MIDDLE) return 4;
    return 0;
}

int buttonIndex(int16_t bit) { return bit == 1 ? 0 : bit == 2 ? 1 : 2; }

int64_t heldFor(int16_t bit) { return sdlwindow::monotonicNanoseconds() - pressedAt[buttonIndex(bit)]; }

} // namespace

namespace sdlwindow {

// Window position to driver units: x twice the pixel column, y the row.
void mouseMoved(int windowX, int windowY) {
    PictureRect picture = pictureRect();
    if (picture.w <= 0 || picture.h <= 0) return;
    int column = (windowX - picture.x) * platform::FramebufferWidth / picture.w;
    int row = (windowY - picture.y) * platform::FramebufferHeight / picture.h;
    if (windowX < picture.x) column = -1;
    if (windowY < picture.y) row = -1;
    machine::mouseMovedTo(2 * column, row);
    bool overPicture = column >= 0 && column < platform::FramebufferWidth && row >= 0 &&
                       row < platform::FramebufferHeight;
    showHostPointer(!(overPicture && platform::videoMode() == platform::GraphicsMode));
}

void pointerLeft() { showHostPointer(true); }

void mouseButton(int windowX, int windowY, uint8_t button, bool down) {
    mouseMoved(windowX, windowY);
    int16_t bit = buttonBit(button);
    if (bit == 0) return;
    if (down) {
        buttons |= bit;
        pressedAt[buttonIndex(bit)] = monotonicNanoseconds();
        heldBackRelease &= static_cast<int16_t>(~bit);
    } else if (heldFor(bit) < ShortestClick) {
        heldBackRelease |= bit;
        return;
    } else {
        buttons &= static_cast<int16_t>(~bit);
    }
    machine::mouseButtonsChanged(buttons);
}

int64_t releaseDue() {
    int64_t due = 0;
    for (int16_t bit = 1; bit <= 4; bit = static_cast<int16_t>(bit << 1)) {
        if ((heldBackRelease & bit) == 0) continue;
        int64_t left = std::max<int64_t>(ShortestClick - heldFor(bit), 1);
        due = due == 0 ? left : std::min(due, left);
    }
    return due;
}

bool releaseHeldBack() {
    int16_t due = 0;
    for (int16_t bit = 1; bit <= 4; bit = static_cast<int16_t>(bit << 1))
        if ((heldBackRelease & bit) && heldFor(bit) >= ShortestClick) due |= bit;
    if (due == 0) return false;
    heldBackRelease &= static_cast<int16_t>(~due);
    buttons &= static_cast<int16_t>(~due);
    machine::mouseButtonsChanged(buttons);
    return true;
}

} // namespace sdlwindow
