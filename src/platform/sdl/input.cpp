// The event pump, the keys, and the three ways the program waits on it.
// Every wait presents a changed picture first, then sleeps until an event or
// the next tick edge; a polling loop that keeps finding nothing sleeps the
// same way, so a program that only waits for the player costs next to no CPU.
#include <SDL.h>

#include <algorithm>
#include <ctime>

#include "platform/backend.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/mouse.h"
#include "platform/machine/process.h"
#include "platform/platform.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/mouse.h"
#include "platform/sdl/present.h"
#include "platform/sdl/timing.h"
#include "platform/sdl/window.h"

namespace {

constexpr int EmptyPollsBeforeSleep = 8;
constexpr int64_t LongestSleep = 100000000; // a signal is acted on within this

int emptyPolls = 0;
bool closeRequested = false;
bool closeDelivered = false;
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
    case SDL_WINDOWEVENT_CLOSE: closeRequested = true; break;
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
    case SDL_QUIT: closeRequested = true; break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: sdlwindow::forgetPresented(); break;
    default: break;
    }
}

// Handles what is waiting; with a timeout, first sleeps until an event comes
// or the time is up. True when an event came.
bool pump(int64_t sleepNanoseconds) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        int64_t nanoseconds = std::min(sleepNanoseconds, LongestSleep);
        timespec rest = {static_cast<time_t>(nanoseconds / 1000000000), static_cast<long>(nanoseconds % 1000000000)};
        if (nanoseconds > 0) nanosleep(&rest, nullptr); // a signal cuts it short
        return false;
    }
    bool released = sdlwindow::releaseHeldBack();
    if (released) sleepNanoseconds = 0;
    SDL_Event event;
    bool got = false;
    if (sleepNanoseconds >= 1000000) {
        // Whole milliseconds only, so a tick edge is never overslept by one.
        int milliseconds = static_cast<int>(std::min(sleepNanoseconds, LongestSleep) / 1000000);
        got = SDL_WaitEventTimeout(&event, milliseconds) != 0;
    } else {
        if (sleepNanoseconds > 0) {
            timespec rest = {0, static_cast<long>(sleepNanoseconds)};
            nanosleep(&rest, nullptr);
        }
        got = SDL_PollEvent(&event) != 0;
    }
    if (got) handle(event);
    while (got && SDL_PollEvent(&event) != 0) handle(event);
    return got || released;
}

// Presents what changed, then sleeps until an event, `limit` or the moment a
// held-back present may go out, whichever comes first.
bool presentAndSleep(int64_t limit) {
    int64_t heldBack = sdlwindow::presentIfChanged();
    if (heldBack > 0) limit = std::min(limit, heldBack);
    if (int64_t due = sdlwindow::releaseDue(); due > 0) limit = std::min(limit, due);
    return pump(limit);
}

// Closing the window quits from here, a point where the program may stop.
void deliverClose() {
    if (!closeRequested || closeDelivered) return;
    closeDelivered = true;
    machine::requestClose();
}

} // namespace

namespace backend {

void pollInput() {
    bool got = false;
    if (emptyPolls >= EmptyPollsBeforeSleep) {
        // A loop that watches the clock wakes at its next edge; one that only
        // waits for the player (the mouse picker) sleeps as a key read does.
        bool clockWatched = sdlwindow::clockReadSinceLastAsked();
        got = presentAndSleep(clockWatched ? sdlwindow::nanosecondsToNextTick() : LongestSleep);
    } else {
        got = pump(0);
        sdlwindow::presentIfChanged();
    }
    emptyPolls = got || machine::mouseInputWaiting() ? 0 : emptyPolls + 1;
    deliverClose();
}

void waitForInput() {
    emptyPolls = 0;
    presentAndSleep(LongestSleep);
    deliverClose();
}

void waitForTickChange(uint32_t) {
    emptyPolls = 0;
    presentAndSleep(sdlwindow::nanosecondsToNextTick());
    deliverClose();
}

} // namespace backend
