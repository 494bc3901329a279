// The page's keys, mouse and touch, taken from the browser's events and given
// to the machine as the keyboard BIOS and the mouse driver would see them.
// The browser keeps its own keys (F5, F11, F12 and anything with Ctrl, Alt or
// the system key); every other key the PC knows is the game's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cstring>

#include "backends/web/input.h"
#include "backends/web/sleep.h"
#include "machine/keyboard.h"
#include "machine/mouse.h"
#include "machine/quick_click.h"
#include "platform/backend.h"
#include "platform/pc_keys.h"
#include "platform/platform.h"

namespace {

constexpr const char* Canvas = "#screen";
// The game hears the keyboard while the page's stage (the picture's box) has
// the focus; elsewhere the keys are the page's.
constexpr const char* KeyTarget = "#stage";
// A tap moves the arrow first and presses a moment later, as a hand on a
// mouse would.
constexpr int64_t TapPressDelay = 55000000; // about one clock tick

uint32_t serial = 0;
bool consoleKey = false;
bool leftDown = false;        // as the page last gave it
int64_t tapPressAt = 0;       // when a tap's press is due, 0 when none
bool tapReleased = false;     // the finger came up before its press was due

void taken() {
    ++serial;
    web::wakeUp();
}

bool consoleShows() { return platform::videoMode() != platform::GraphicsMode; }

// Tab moves the focus on to the page's buttons; at the closing text it is
// also the key that text waits for.
bool isTab(const EmscriptenKeyboardEvent& event) { return std::strcmp(event.code, "Tab") == 0; }

bool browserKeeps(const EmscriptenKeyboardEvent& event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return true;
    if (isTab(event)) return true;
    return std::strcmp(event.code, "F5") == 0 || std::strcmp(event.code, "F11") == 0 ||
           std::strcmp(event.code, "F12") == 0;
}

// CapsLock and NumLock are read off the character the key gives.
pc::Modifiers modifiersOf(const EmscriptenKeyboardEvent& event) {
    pc::Modifiers modifiers;
    modifiers.shift = event.shiftKey;
    bool single = event.key[0] != '\0' && event.key[1] == '\0';
    unsigned char character = static_cast<unsigned char>(event.key[0]);
    if (single && std::isalpha(character)) modifiers.capsLock = (std::isupper(character) != 0) != modifiers.shift;
    bool digit = single && (std::isdigit(character) || character == '.');
    modifiers.numLock = digit != modifiers.shift;
    return modifiers;
}

EM_BOOL keyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    if (isTab(*event) && consoleShows() && !event->ctrlKey && !event->altKey && !event->metaKey) {
        consoleKey = true;
        taken();
    }
    if (browserKeeps(*event)) return EM_FALSE;
    uint8_t scan = 0;
    uint16_t keyWord = pc::keyWordForCode(event->code, modifiersOf(*event), &scan);
    if (scan == 0) return EM_FALSE;
    if (consoleShows()) {
        if (keyWord != 0) consoleKey = true;
    } else if (keyWord != 0) {
        if (event->repeat) {
            machine::keyRepeated(keyWord);
        } else {
            machine::keyPressed(keyWord);
        }
    }
    taken();
    return EM_TRUE;
}

EM_BOOL keyUp(int, const EmscriptenKeyboardEvent* event, void*) {
    if (isTab(*event)) return EM_FALSE;
    uint8_t scan = 0;
    pc::keyWordForCode(event->code, modifiersOf(*event), &scan);
    if (scan == 0) return EM_FALSE;
    if (!consoleShows()) machine::keyReleased(scan);
    taken();
    return EM_TRUE;
}

// A point on the canvas, in CSS pixels from its corner, to driver units: x
// twice the pixel column, y the row.
void moveTo(long targetX, long targetY) {
    double width = 0, height = 0;
    if (emscripten_get_element_css_size(Canvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (width <= 0 || height <= 0) return;
    int column = static_cast<int>(static_cast<double>(targetX) * platform::FramebufferWidth / width);
    int row = static_cast<int>(static_cast<double>(targetY) * platform::FramebufferHeight / height);
    if (targetX < 0) column = -1;
    if (targetY < 0) row = -1;
    machine::mouseMovedTo(2 * column, row);
}

int16_t buttonBit(unsigned short domButton) {
    if (domButton == 0) return 1;
    if (domButton == 2) return 2;
    if (domButton == 1) return 4;
    return 0;
}

int64_t nanosecondsNow() { return backend::monotonicNanoseconds(); }

void press(int16_t bit) {
    if (bit == 1) leftDown = true;
    machine::hostButtonPressed(bit, nanosecondsNow());
}

void release(int16_t bit) {
    if (bit == 1) leftDown = false;
    machine::hostButtonReleased(bit, nanosecondsNow());
}

EM_BOOL mouseMove(int, const EmscriptenMouseEvent* event, void*) {
    moveTo(event->targetX, event->targetY);
    taken();
    return EM_FALSE;
}

EM_BOOL mouseDown(int, const EmscriptenMouseEvent* event, void*) {
    moveTo(event->targetX, event->targetY);
    if (int16_t bit = buttonBit(event->button); bit != 0 && !consoleShows()) press(bit);
    taken();
    return EM_TRUE;
}

// Heard on the whole window, so a button let go beside the canvas still counts.
EM_BOOL mouseUp(int, const EmscriptenMouseEvent* event, void*) {
    if (int16_t bit = buttonBit(event->button); bit != 0) release(bit);
    taken();
    return EM_FALSE;
}

const EmscriptenTouchPoint* changedTouch(const EmscriptenTouchEvent& event) {
    for (int i = 0; i < event.numTouches && i < 32; ++i)
        if (event.touches[i].isChanged) return &event.touches[i];
    return nullptr;
}

EM_BOOL touchStart(int, const EmscriptenTouchEvent* event, void*) {
    const EmscriptenTouchPoint* touch = changedTouch(*event);
    if (touch == nullptr) return EM_TRUE;
    moveTo(touch->targetX, touch->targetY);
    if (!consoleShows() && !leftDown && tapPressAt == 0) {
        tapPressAt = nanosecondsNow() + TapPressDelay;
        tapReleased = false;
    }
    taken();
    return EM_TRUE; // no mouse events made up from the touch as well
}

EM_BOOL touchMove(int, const EmscriptenTouchEvent* event, void*) {
    if (const EmscriptenTouchPoint* touch = changedTouch(*event)) moveTo(touch->targetX, touch->targetY);
    taken();
    return EM_TRUE;
}

EM_BOOL touchEnd(int, const EmscriptenTouchEvent*, void*) {
    if (tapPressAt != 0) {
        tapReleased = true;
    } else {
        release(1);
    }
    taken();
    return EM_TRUE;
}

} // namespace

namespace web {

void listenToPage() {
    emscripten_set_keydown_callback(KeyTarget, nullptr, EM_FALSE, keyDown);
    emscripten_set_keyup_callback(KeyTarget, nullptr, EM_FALSE, keyUp);
    emscripten_set_mousemove_callback(Canvas, nullptr, EM_FALSE, mouseMove);
    emscripten_set_mousedown_callback(Canvas, nullptr, EM_FALSE, mouseDown);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, mouseUp);
    emscripten_set_touchstart_callback(Canvas, nullptr, EM_FALSE, touchStart);
    emscripten_set_touchmove_callback(Canvas, nullptr, EM_FALSE, touchMove);
    emscripten_set_touchend_callback(Canvas, nullptr, EM_FALSE, touchEnd);
    emscripten_set_touchcancel_callback(Canvas, nullptr, EM_FALSE, touchEnd);
}

void stopListening() { emscripten_html5_remove_all_event_listeners(); }

uint32_t inputSerial() { return serial; }

bool takeConsoleKey() {
    bool key = consoleKey;
    consoleKey = false;
    return key;
}

void dropConsoleKeys() { consoleKey = false; }

int64_t inputDueAt() { return tapPressAt; }

void applyDueInput() {
    if (tapPressAt != 0 && nanosecondsNow() >= tapPressAt) {
        tapPressAt = 0;
        press(1);
        if (tapReleased) release(1); // held back until the press has shown a tick
        ++serial;
    }
}

} // namespace web
