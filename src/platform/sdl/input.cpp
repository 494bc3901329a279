// The event pump, and the three ways the program waits on it. Every wait
// presents a changed picture first, then sleeps until an event or the next
// tick edge; a polling loop that keeps finding nothing sleeps the same way,
// so a program that only waits for the player costs next to no CPU.
#include <SDL.h>

#include <algorithm>
#include <ctime>

#include "platform/machine/machine.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int EmptyPollsBeforeSleep = 8;
constexpr int64_t LongestSleep = 100000000; // a signal is acted on within this

int emptyPolls = 0;
bool closeRequested = false;
bool closeDelivered = false;
int16_t buttons = 0;
// A release that comes very soon after its press is held back a moment, so
// that a program polling the buttons sees even the quickest click.
constexpr int64_t ShortestClick = 55000000; // about one clock tick
int64_t pressedAt[3] = {};
int16_t heldBackRelease = 0;
bool cursorHidden = false;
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

// Window position to driver units: x twice the pixel column, y the row.
void mouseAt(int windowX, int windowY) {
    sdlwindow::PictureRect picture = sdlwindow::pictureRect();
    if (picture.w <= 0 || picture.h <= 0) return;
    int column = (windowX - picture.x) * platform::FramebufferWidth / picture.w;
    int row = (windowY - picture.y) * platform::FramebufferHeight / picture.h;
    if (windowX < picture.x) column = -1;
    if (windowY < picture.y) row = -1;
    machine::mouseMovedTo(2 * column, row);
    // The program draws its own arrow on the picture; the host's would be in the way.
    bool over = platform::videoMode() == platform::GraphicsMode && column >= 0 &&
                column < platform::FramebufferWidth && row >= 0 && row < platform::FramebufferHeight;
    if (over != cursorHidden) {
        SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
        cursorHidden = over;
    }
}

int16_t buttonBit(uint8_t button) {
    if (button == SDL_BUTTON_LEFT) return 1;
    if (button == SDL_BUTTON_RIGHT) return 2;
    if (button == SDL_BUTTON_MIDDLE) return 4;
    return 0;
}

int buttonIndex(int16_t bit) { return bit == 1 ? 0 : bit == 2 ? 1 : 2; }

void mouseButton(const SDL_MouseButtonEvent& event) {
    mouseAt(event.x, event.y);
    int16_t bit = buttonBit(event.button);
    if (bit == 0) return;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttons |= bit;
        pressedAt[buttonIndex(bit)] = sdlwindow::monotonicNanoseconds();
        heldBackRelease &= static_cast<int16_t>(~bit);
    } else if (sdlwindow::monotonicNanoseconds() - pressedAt[buttonIndex(bit)] < ShortestClick) {
        heldBackRelease |= bit;
        return;
    } else {
        buttons &= static_cast<int16_t>(~bit);
    }
    machine::mouseButtonsChanged(buttons);
}

// Nanoseconds until the next held-back release is due, or 0 when none waits.
int64_t releaseDue() {
    int64_t due = 0;
    for (int16_t bit = 1; bit <= 4; bit = static_cast<int16_t>(bit << 1)) {
        if ((heldBackRelease & bit) == 0) continue;
        int64_t left = pressedAt[buttonIndex(bit)] + ShortestClick - sdlwindow::monotonicNanoseconds();
        left = std::max<int64_t>(left, 1);
        due = due == 0 ? left : std::min(due, left);
    }
    return due;
}

// Lets go of the buttons whose release was held back long enough.
bool releaseHeldBack() {
    int16_t due = 0;
    for (int16_t bit = 1; bit <= 4; bit = static_cast<int16_t>(bit << 1)) {
        if ((heldBackRelease & bit) &&
            sdlwindow::monotonicNanoseconds() - pressedAt[buttonIndex(bit)] >= ShortestClick)
            due |= bit;
    }
    if (due == 0) return false;
    heldBackRelease &= static_cast<int16_t>(~due);
    buttons &= static_cast<int16_t>(~due);
    machine::mouseButtonsChanged(buttons);
    return true;
}

void windowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: closeRequested = true; break;
    case SDL_WINDOWEVENT_LEAVE:
        if (cursorHidden) SDL_ShowCursor(SDL_ENABLE);
        cursorHidden = false;
        break;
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
    case SDL_MOUSEMOTION: mouseAt(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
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
    bool released = releaseHeldBack();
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
    if (heldBackRelease != 0) limit = std::min(limit, releaseDue());
    return pump(limit);
}

// Closing the window quits from here, a point where the program may stop.
void deliverClose() {
    if (!closeRequested || closeDelivered) return;
    closeDelivered = true;
    machine::requestClose();
}

} // namespace

namespace sdlwindow {

void resetPollState() { emptyPolls = 0; }

} // namespace sdlwindow

namespace backend {

void pollInput() {
    bool got = pump(0);
    if (got) {
        emptyPolls = 0;
        sdlwindow::presentIfChanged();
    } else if (++emptyPolls < EmptyPollsBeforeSleep) {
        sdlwindow::presentIfChanged();
    } else if (presentAndSleep(sdlwindow::nanosecondsToNextTick())) {
        emptyPolls = 0;
    }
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
