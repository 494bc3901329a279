// The event pump, the keys, and the window's sleep: until an event, a
// deadline or a signal. On X a sleep for input alone waits on the display's
// connection and the machine's signal descriptor together, so a program that
// only waits for the player costs nothing until the player acts.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <ctime>

#include "backends/sdl/keys.h"
#include "backends/sdl/mouse.h"
#include "backends/sdl/present.h"
#include "backends/sdl/window.h"
#include "machine/keyboard.h"
#include "machine/process.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// Elsewhere a sleep wakes this often to look for a signal.
constexpr int64_t LongestSleep = 100000000;

bool closeAsked = false;
bool swallowed[SDL_NUM_SCANCODES] = {}; // keys kept for the window itself

bool togglesFullscreen(SDL_Scancode key, int modifiers) {
    bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
    return key == SDL_SCANCODE_F11 || (enter && (modifiers & KMOD_ALT));
}

void keyDown(const SDL_KeyboardEvent& event) {
    SDL_Scancode key = event.keysym.scancode;
    if (swallowed[key]) return;
    if (togglesFullscreen(key, event.keysym.mod)) {
        swallowed[key] = true;
        sdlwindow::toggleFullscreen();
        return;
    }
    uint8_t scan = 0;
    uint16_t keyWord = sdlwindow::keyWordFor(key, event.keysym.mod, &scan);
    if (keyWord == 0) return;
    if (event.repeat) {
        machine::keyRepeated(keyWord);
    } else {
        machine::keyPressed(keyWord);
    }
}

void keyUp(const SDL_KeyboardEvent& event) {
    SDL_Scancode key = event.keysym.scancode;
    if (swallowed[key]) {
        swallowed[key] = false;
        return;
    }
    uint8_t scan = 0;
    sdlwindow::keyWordFor(key, event.keysym.mod, &scan);
    if (scan != 0) machine::keyReleased(scan);
}

void windowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: closeAsked = true; break;
    case SDL_WINDOWEVENT_LEAVE: sdlwindow::pointerLeft(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: sdlwindow::requestRedraw(); break;
    default: break;
    }
}

void handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: keyDown(event.key); break;
    case SDL_KEYUP: keyUp(event.key); break;
    case SDL_MOUSEMOTION: sdlwindow::mouseMoved(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        sdlwindow::mouseButton(event.button.x, event.button.y, event.button.button,
                               event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_WINDOWEVENT: windowEvent(event.window); break;
    case SDL_QUIT: closeAsked = true; break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: sdlwindow::forgetPresented(); break;
    default: break;
    }
}

// Handles every event waiting; true when any was.
bool handleWaiting() {
    SDL_Event event;
    bool got = false;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
        got = true;
    }
    return got;
}

// Sleeps on `descriptor` (when there is one) and the signal descriptor, at
// most `nanoseconds` (UntilInput: no limit).
void sleepOn(int descriptor, int64_t nanoseconds) {
    pollfd waits[2] = {};
    nfds_t count = 0;
    if (int signal = machine::signalWakeDescriptor(); signal >= 0) {
        waits[count++] = {signal, POLLIN, 0};
    } else {
        nanoseconds = std::min(nanoseconds, LongestSleep);
    }
    if (descriptor >= 0) waits[count++] = {descriptor, POLLIN, 0};
    timespec limit = {static_cast<time_t>(nanoseconds / 1000000000), static_cast<long>(nanoseconds % 1000000000)};
    ppoll(waits, count, nanoseconds == backend::UntilInput ? nullptr : &limit, nullptr);
}

// The X display's connection when the window is on X, else nullptr.
Display* xDisplay() {
    SDL_Window* window = static_cast<SDL_Window*>(sdlwindow::windowHandle());
    if (window == nullptr) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// Until an event or a signal: SDL has taken all it has read from the
// display, and nothing waits for the server, before the sleep on its
// connection.
bool sleepForInput(Display* display) {
    for (;;) {
        SDL_PumpEvents();
        if (handleWaiting()) return true;
        XFlush(display);
        if (XEventsQueued(display, QueuedAlready) > 0) continue;
        sleepOn(ConnectionNumber(display), backend::UntilInput);
        SDL_PumpEvents();
        if (handleWaiting()) return true;
        if (machine::signalWakeDescriptor() < 0) return false;
        pollfd signal = {machine::signalWakeDescriptor(), POLLIN, 0};
        if (poll(&signal, 1, 0) > 0) return false; // the machine acts on it
    }
}

} // namespace

namespace backend {

bool pumpEvents() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return handleWaiting();
}

bool sleepUntil(int64_t deadline) {
    int64_t left = deadline == UntilInput ? UntilInput : deadline - monotonicNanoseconds();
    if (left <= 0) return pumpEvents();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        sleepOn(-1, left); // no window: nothing but a signal can come
        return false;
    }
    if (left == UntilInput) {
        if (Display* display = xDisplay()) return sleepForInput(display);
        left = LongestSleep;
    }
    SDL_Event event;
    bool got = false;
    if (left >= 1000000) {
        // Whole milliseconds only, so a tick edge is never overslept by one.
        int milliseconds = static_cast<int>(std::min(left, LongestSleep) / 1000000);
        got = SDL_WaitEventTimeout(&event, milliseconds) != 0;
    } else {
        timespec rest = {0, static_cast<long>(left)};
        nanosleep(&rest, nullptr);
        got = SDL_PollEvent(&event) != 0;
    }
    if (got) handle(event);
    return handleWaiting() || got;
}

bool closeRequested() { return closeAsked; }

} // namespace backend
