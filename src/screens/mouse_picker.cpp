// The mouse picker: the arrow follows the mouse over the board, redrawn only
// when the mouse moves; any mouse button presses the button under it.
#include "screens/mouse_picker.h"

#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "platform/platform.h"
#include "screens/colours.h"
#include "screens/layout.h"
#include "screens/picker.h"
#include "screens/pointer.h"
#include "shared/quit.h"

namespace {

// Driver limits that keep the whole arrow on the board's buttons.
constexpr int16_t MinX = 14, MaxX = 606;
constexpr int16_t MinY = 123, MaxY = 189;
constexpr int16_t StartX = 525; // driver x beyond this is the Start half of button 21

void waitForMouseRelease() {
    while (mouseGetButtons() != 0) {
    }
}

void followMouse() {
    readMousePointer();
    xorPointer(mousePointerDrawn.x, mousePointerDrawn.y);
    if (firstPick) xorPointer(mousePointerDrawn.x, mousePointerDrawn.y); // nothing to erase yet
    mousePointerDrawn = {static_cast<int16_t>(mouseState.x / 2), mouseState.y};
    xorPointer(mousePointerDrawn.x, mousePointerDrawn.y);
    firstPick = false;
}

void dropKeysButEscape() {
    if (platform::keyboardPeek() == 0) return;
    if ((platform::keyboardRead() >> 8) == pc::ScanEscape) quit(UserQuit);
}

} // namespace

BoardHit mouseHit(int16_t x, int16_t y) {
    BoardHit hit;
    hit.col = static_cast<int16_t>((x - 10) / 206 + 1);
    hit.row = static_cast<int16_t>((y - BoardTop) / ButtonHeight);
    hit.code = static_cast<int16_t>(BoardColumns * hit.row + hit.col);
    if (hit.code == ButtonCount && x > StartX) hit.code = SelectStart;
    return hit;
}

BoardPoint mouseMiddleOf(int16_t code) {
    int16_t button = code == SelectStart ? ButtonCount : code;
    int16_t col = static_cast<int16_t>((button - 1) % BoardColumns), row = static_cast<int16_t>((button - 1) / BoardColumns);
    int16_t left = static_cast<int16_t>(10 + 206 * col), right = static_cast<int16_t>(left + 205);
    if (code == SelectInfo) right = StartX;
    if (code == SelectStart) left = StartX + 1;
    right = right < MaxX ? right : MaxX;
    return {static_cast<int16_t>((left + right) / 2), static_cast<int16_t>(BoardTop + ButtonHeight * row + ButtonHeight / 2)};
}

void initMouseArea() {
    platform::mouseDriverSetPosition(314, 143);
    mouseSetRange(MinX, MaxX, MinY, MaxY);
}

void readMousePointer() {
    waitForMouseRelease();
    mouseGetPosition(mouseState);
    if (mouseState.x > MaxX) mouseState.x = MaxX;
    if (mouseState.x < MinX) mouseState.x = MinX;
    if (mouseState.y > MaxY) {
        platform::mouseDriverSetPosition(mouseState.x, MaxY);
        mouseState.y = MaxY;
    }
    if (mouseState.y < MinY) {
        platform::mouseDriverSetPosition(mouseState.x, MinY);
        mouseState.y = MinY;
    }
}

int16_t pickWithMouse() {
    if (firstPick) mousePointerDrawn = FirstMousePointer;
    for (;;) {
        // The arrow goes up before a press counts, so a button already held at
        // the very first pick cannot leave a half-drawn arrow behind.
        if (!firstPick && mouseGetButtons() != 0) break;
        mouseReadMotion(mouseState);
        if (mouseState.motionX != 0 || mouseState.motionY != 0 || firstPick) followMouse();
        dropKeysButEscape();
    }
    // The position read at the last movement, not one taken at the press.
    BoardHit hit = mouseHit(mouseState.x, mouseState.y);
    drawButtonBevel(hit.col, hit.row, hit.code, DarkGrey, BevelLight);
    waitForMouseRelease();
    drawButtonBevel(hit.col, hit.row, hit.code, BevelLight, DarkGrey);
    selectionCode = hit.code;
    return hit.code;
}
