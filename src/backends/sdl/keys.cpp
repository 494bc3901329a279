// Host keys to key words: SDL's scan codes are the USB HID usages that the
// shared PC key table (platform/pc_keys.h) is indexed by; only the modifiers
// are SDL's own.
#include <SDL.h>

#include "backends/sdl/keys.h"
#include "platform/pc_keys.h"

// The table counts on SDL numbering its scan codes by USB HID usage.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_1 == 30 && SDL_SCANCODE_RETURN == 40);
static_assert(SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82 && SDL_SCANCODE_KP_ENTER == 88);
static_assert(SDL_SCANCODE_KP_PERIOD == 99 && SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RALT == 230);

namespace sdlwindow {

uint16_t keyWordFor(int sdlScancode, int sdlModifiers, uint8_t* scanCode) {
    pc::Modifiers modifiers;
    modifiers.shift = (sdlModifiers & KMOD_SHIFT) != 0;
    modifiers.ctrl = (sdlModifiers & KMOD_CTRL) != 0;
    modifiers.alt = (sdlModifiers & KMOD_ALT) != 0;
    modifiers.capsLock = (sdlModifiers & KMOD_CAPS) != 0;
    modifiers.numLock = (sdlModifiers & KMOD_NUM) != 0;
    return pc::keyWordForUsage(sdlScancode, modifiers, scanCode);
}

} // namespace sdlwindow
