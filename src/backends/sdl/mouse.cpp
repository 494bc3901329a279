// The mouse: window positions to driver units, the buttons, and the host's
// own pointer, hidden over the picture while the game draws its arrow there.
#include <SDL.h>

#include "backends/sdl/mouse.h"

#include "backends/sdl/present.h"
#include "machine/mouse.h"
#include "machine/quick_click.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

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
        machine::hostButtonPressed(bit, backend::monotonicNanoseconds());
    } else {
        machine::hostButtonReleased(bit, backend::monotonicNanoseconds());
    }
}

} // namespace sdlwindow
