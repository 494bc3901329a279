// The mouse driver's services, with their results kept in the one record.
#include "input/mouse.h"

#include "platform/platform.h"

// Forwards to the platform's mouse driver, which writes its results into the MouseState the caller
// passes; the buttons are returned instead and never stored.
MouseState mouseState = {};

void mouseReset(MouseState& state) { state.resetStatus = platform::mouseDriverReset(&state.buttonCount); }

int16_t mouseGetButtons() {
    int16_t buttons = 0, x = 0, y = 0;
    platform::mouseDriverGetState(&buttons, &x, &y);
    return buttons;
}

void mouseGetPosition(MouseState& state) {
    // Only receives the driver's button output, which is dropped here.
    int16_t buttons = 0;
    platform::mouseDriverGetState(&buttons, &state.x, &state.y);
}

void mouseSetRange(int16_t minX, int16_t maxX, int16_t minY, int16_t maxY) {
    platform::mouseDriverSetHorizontalRange(minX, maxX);
    platform::mouseDriverSetVerticalRange(minY, maxY);
}

// Reading restarts the count, so two callers would split the motion between them.
void mouseReadMotion(MouseState& state) { platform::mouseDriverReadMotion(&state.motionX, &state.motionY); }
