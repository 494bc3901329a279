// Keys and clock ticks, over the keyboard BIOS, the controller port and the
// BIOS clock. Waits sleep in the platform until the next key or tick edge.
#include "input/keyboard.h"

#include "platform/platform.h"

uint16_t readKey() { return platform::keyboardRead(); }

uint16_t peekKey() { return platform::keyboardPeek(); }

int16_t isKeyHeld() { return (platform::keyboardControllerData() & 0x80) == 0 ? 1 : 0; }

void flushKeyboard() { platform::keyboardFlush(); }

int16_t consoleKeyWaiting() { return platform::consoleKeyWaiting() ? -1 : 0; }

uint32_t readTickCount() { return platform::readTickCount(); }

void waitTicks(int16_t count) {
    for (int16_t pass = 0; pass < count; ++pass) {
        uint32_t start = readTickCount();
        platform::waitForTickChange(start);
    }
}

void waitForKeyRelease() {
    while (isKeyHeld()) {
    }
    flushKeyboard();
}
