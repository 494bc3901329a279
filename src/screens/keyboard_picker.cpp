// The keyboard picker: cursor keys move the arrow from button to button,
// wrapping round the board; RETURN presses the button under it.
#include "screens/keyboard_picker.h"

#include "input/keyboard.h"
#include "platform/pc.h"
#include "platform/platform.h"
#include "screens/colours.h"
#include "screens/info_panel.h"
#include "screens/layout.h"
#include "screens/picker.h"
#include "screens/pointer.h"
#include "shared/game_state.h"
#include "shared/quit.h"

namespace {

// The arrow's tip sits 49 pixels right of and 5 below a button's corner.
constexpr int16_t FirstX = 54, LastX = 260;
constexpr int16_t FirstY = 123, LastY = 189;

// One button on along a row or a column, wrapping round from one end to the other.
int16_t stepped(int16_t at, int step, int16_t first, int16_t last) {
    int to = at + step;
    return static_cast<int16_t>(to < first ? last : to > last ? first : to);
}

bool onStartButton(PointerAnchor pointer) { return pointer.x == LastX && pointer.y == LastY; }

void placeArrow() {
    if (firstPick) xorPointer(keyPointerDrawn.x, keyPointerDrawn.y); // nothing to erase yet
    xorPointer(keyPointerDrawn.x, keyPointerDrawn.y);
    xorPointer(keyPointer.x, keyPointer.y);
    keyPointerDrawn = keyPointer;
    firstPick = false;
}

// True when the key asks for the button under the arrow.
bool actOnKey(int16_t scanCode) {
    switch (scanCode) {
    case pc::ScanReturn: return true;
    case pc::ScanF1:
        if (inGame == 1) showInfoPanel();
        return false;
    case pc::ScanEscape: quit(UserQuit);
    default: keyPointer = moveKeyPointer(keyPointer, scanCode); return false;
    }
}

} // namespace

PointerAnchor moveKeyPointer(PointerAnchor pointer, int16_t scanCode) {
    switch (scanCode) {
    case pc::ScanUp: pointer.y = stepped(pointer.y, -ButtonHeight, FirstY, LastY); break;
    case pc::ScanDown: pointer.y = stepped(pointer.y, ButtonHeight, FirstY, LastY); break;
    case pc::ScanLeft: pointer.x = stepped(pointer.x, -ButtonWidth, FirstX, LastX); break;
    case pc::ScanRight: pointer.x = stepped(pointer.x, ButtonWidth, FirstX, LastX); break;
    default: break;
    }
    return pointer;
}

BoardHit keyboardHit(PointerAnchor pointer) {
    BoardHit hit;
    hit.col = static_cast<int16_t>(pointer.x / ButtonWidth + 1);
    hit.row = static_cast<int16_t>((pointer.y - FirstY) / ButtonHeight);
    hit.code = static_cast<int16_t>(BoardColumns * hit.row + hit.col);
    if (hit.code == ButtonCount) hit.code = SelectStart;
    return hit;
}

int16_t pickWithKeyboard() {
    if (firstPick) keyPointer = keyPointerDrawn = FirstKeyPointer;
    platform::keyboardFlush(); // keys typed before the pick began are not choices
    bool selected = false;
    do {
        selected = false;
        if (!firstPick) selected = actOnKey(static_cast<int16_t>(platform::keyboardRead() >> 8));
        placeArrow();
        // Start cannot end a turn: the game's 20 answers come first.
        if (turnIndex < 20 && onStartButton(keyPointer)) selected = false;
    } while (!selected);

    BoardHit hit = keyboardHit(keyPointer);
    drawButtonBevel(hit.col, hit.row, hit.code, DarkGrey, BevelLight);
    waitForKeyRelease();
    drawButtonBevel(hit.col, hit.row, hit.code, BevelLight, DarkGrey);
    selectionCode = hit.code;
    return hit.code;
}
