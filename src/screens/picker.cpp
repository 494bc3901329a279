// The picker state shared by both pickers, and the choice between them.
#include "screens/picker.h"

#include "screens/control_mode.h"
#include "screens/keyboard_picker.h"
#include "screens/mouse_picker.h"

int16_t selectionCode = 0;

bool firstPick = true;
PointerAnchor mousePointerDrawn = FirstMousePointer;
PointerAnchor keyPointer = FirstKeyPointer;
PointerAnchor keyPointerDrawn = FirstKeyPointer;

int16_t pick() { return controlMode == MouseControl ? pickWithMouse() : pickWithKeyboard(); }
