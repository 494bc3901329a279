// Keys held and clock ticks, over the keyboard controller port and the BIOS
// clock. Waits sleep in the platform until the next key or tick edge.
#include "input/keyboard.h"

#include "platform/platform.h"

// The port's code has its top bit set when the key went up.
int16_t isKeyHeld() { return (platform::keyboardControllerData() & 0x80) == 0 ? 1 : 0; }

void waitTicks(int16_t count) {
    for (int16_t pass = 0; pass < count; ++pass) {
        uint32_t start = platform::readTickCount();
        platform::waitForTickChange(start);
    }
}

void waitForKeyRelease() {
    while (isKeyHeld()) {
    }
    platform::keyboardFlush();
}
