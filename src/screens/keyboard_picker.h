// The keyboard picker: cursor keys move the arrow from button to button,
// wrapping round the board; RETURN presses the button under it, F1 shows the
// info panel during a game, ESC quits.
#pragma once

#include <cstdint>

#include "screens/picker.h"

int16_t pickWithKeyboard();
// One cursor key applied to the keyboard arrow, wrapping round the board.
PointerAnchor moveKeyPointer(PointerAnchor pointer, int16_t scanCode);
// The button under the keyboard arrow; button 21 is Start.
BoardHit keyboardHit(PointerAnchor pointer);
