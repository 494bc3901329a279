// GAP: the answer picker is still to be built; until then any key but ESC is
// ignored and ESC quits.
#include "input/picker.h"

#include "game/constants.h"
#include "game/quit.h"
#include "input/keyboard.h"

int16_t selectionCode = 0;

int16_t pickWithKeyboard() {
    for (;;) {
        if ((readKey() >> 8) == ScanEscape) quit(UserQuit);
    }
}
int16_t pickWithMouse() { return pickWithKeyboard(); }
int16_t pick() { return pickWithKeyboard(); }
void initMouseArea() {}
void readMousePointer() {}
void xorPointer(int16_t, int16_t) {}
void drawButtonBevel(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void showAnswerNames() {}
