// GAP: the control-mode selection screen is still to be built; until then the
// keyboard is chosen at once.
#include "screens/control_mode.h"

int16_t controlMode = KeyboardControl;

void selectControlMode() { controlMode = KeyboardControl; }
void drawSparkle(int16_t, int16_t, int16_t) {}
