// The mouse driver's services, with their results kept in the one record.
#include "input/mouse.h"

#include "platform/platform.h"

// Passes mouse requests to the platform's driver and stores the answers in the record the caller
// hands in, which need not be this shared one. Position, motion, presses and releases have
// separate fields, so one query leaves the others' results in place.
MouseState mouseState = {};

void mouseReset(MouseState& state) { state.resetStatus = platform::mouseDriverReset(&state.buttonCount); }

int16_t mouseGetButtons() {
    // The driver call reports buttons and position together; the position is dropped here, and no
    // record changes.
    int16_t buttons = 0, x = 0, y = 0;
    platform::mouseDriverGetState(&buttons, &x, &y);
    return buttons;
}

void mouseGetPosition(MouseState& state) {
    int16_t buttons = 0;
    platform::mouseDriverGetState(&buttons, &state.x, &state.y);
}

void mouseSetPosition(int16_t x, int16_t y) { platform::mouseDriverSetPosition(x, y); }

void mouseSetRange(int16_t minX, int16_t maxX, int16_t minY, int16_t maxY) {
    // Limits are in driver units, so pixel column 319 is x 638, while row 199 stays y 199.
    platform::mouseDriverSetHorizontalRange(minX, maxX);
    platform::mouseDriverSetVerticalRange(minY, maxY);
}

void mouseReadMotion(MouseState& state) { platform::mouseDriverReadMotion(&state.motionX, &state.motionY); }

void mouseShowPointer() { platform::mouseDriverShowPointer(); }
void mouseHidePointer() { platform::mouseDriverHidePointer(); }

// The driver numbers the buttons 0, 1, 2: the bit shifted right by one.
void mouseGetPressInfo(int16_t buttonBit, MouseState& state) {
    // Bits 1, 2 and 4 give 0, 1 and 2. Pass a single bit: 3 would also give 1, the same as 2.
    platform::mouseDriverGetPressInfo(static_cast<int16_t>(buttonBit >> 1), &state.pressButtons, &state.pressCount,
                                      &state.pressX, &state.pressY);
}

void mouseGetReleaseInfo(int16_t buttonBit, MouseState& state) {
    platform::mouseDriverGetReleaseInfo(static_cast<int16_t>(buttonBit >> 1), &state.releaseButtons,
                                        &state.releaseCount, &state.releaseX, &state.releaseY);
}

void mouseSetGraphicsPointer(const uint16_t* masks, int16_t hotX, int16_t hotY) {
    // No length goes with the pointer, so the array must hold every word the driver reads.
    platform::mouseDriverSetGraphicsPointer(masks, hotX, hotY);
}

void mouseSetHardwareTextPointer(int16_t firstLine, int16_t lastLine) {
    // The leading 1 selects the hardware pointer, whose two values are lines; 0 below selects the
    // software one, whose values are masks.
    platform::mouseDriverSetTextPointer(1, firstLine, lastLine);
}

void mouseSetSoftwareTextPointer(int16_t screenMask, int16_t pointerMask) {
    platform::mouseDriverSetTextPointer(0, screenMask, pointerMask);
}

void mouseSetSpeed(int16_t speedX, int16_t speedY, int16_t threshold) {
    platform::mouseDriverSetSpeed(speedX, speedY, threshold);
}

void mouseGetSpeed(MouseState& state) {
    platform::mouseDriverGetSpeed(&state.speedX, &state.speedY, &state.doubleSpeedThreshold);
}

void mouseSetPage(int16_t page) { platform::mouseDriverSetPage(page); }
int16_t mouseGetPage() { return platform::mouseDriverGetPage(); }
void mouseSoftwareReset() { platform::mouseDriverSoftwareReset(); }
