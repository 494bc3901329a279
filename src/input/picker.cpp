// The picker state shared by both pickers, and the choice between them.
#include "input/picker.h"

#include "input/picker_state.h"
#include "screens/control_mode.h"

int16_t selectionCode = 0;

bool firstPick = true;
PointerAnchor mousePointerDrawn = FirstMousePointer;
PointerAnchor keyPointer = FirstKeyPointer;
PointerAnchor keyPointerDrawn = FirstKeyPointer;

int16_t pick() { return controlMode == MouseControl ? pickWithMouse() : pickWithKeyboard(); }
