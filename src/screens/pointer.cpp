// The arrow, drawn and removed by exclusive-or, and the bevel of a pressed or
// released button, drawn with the arrow lifted off and put back.
#include "screens/pointer.h"

#include "gfx/pixels.h"
#include "gfx/rasterise.h"
#include "input/mouse.h"
#include "screens/board.h"
#include "screens/control_mode.h"
#include "screens/layout.h"
#include "screens/picker.h"

namespace {

constexpr int16_t FillValue = 2;
constexpr int16_t OutlineValue = 9; // over the fill runs: 2 ^ 9 gives the outline's 11

} // namespace

// A second call at the same position restores the pixels, so callers must erase exactly where they
// drew. On the board's grey 13 the fill shows as 13 ^ 2 = 15 and the outline as 13 ^ 11 = 6.
void xorPointer(int16_t x, int16_t y) {
    for (int16_t i = 0; i <= 7; ++i) {
        int16_t row = static_cast<int16_t>(y + i);
        xorLine(x, row, static_cast<int16_t>(x + i + 1), row, FillValue);
    }
    xorLine(x, y + 8, x + 8, y + 8, FillValue);
    xorLine(x, y + 9, x + 7, y + 9, FillValue);
    xorLine(x + 5, y + 10, x + 7, y + 10, FillValue);

    // Each outline pixel lies on a fill run and is touched once; a second touch would turn it back
    // to the fill value.
    xorLine(x, y, x, y + 8, OutlineValue);
    xorLine(x, y + 9, x + 4, y + 9, OutlineValue);
    xorLine(x + 1, y, x + 8, y + 7, OutlineValue);
    xorLine(x + 6, y + 8, x + 8, y + 8, OutlineValue);
    xorLine(x + 5, y + 10, x + 7, y + 10, OutlineValue);
    xorPixel(x + 3, y + 8, OutlineValue);
    xorPixel(x + 7, y + 9, OutlineValue);
}

// Columns count from 1 and rows from 0: column 2, row 6 gives (108, 184) to (210, 194).
void drawButtonBevel(int16_t col, int16_t row, int16_t code, int16_t firstColour, int16_t secondColour) {
    int16_t left = static_cast<int16_t>(ButtonWidth * (col - 1) + BoardLeft);
    int16_t right = static_cast<int16_t>(left + ButtonWidth - 1);
    int16_t top = static_cast<int16_t>(ButtonHeight * row + BoardTop);
    int16_t bottom = static_cast<int16_t>(top + ButtonHeight - 1);
    if (code == SelectInfo) right = static_cast<int16_t>(left + 51);
    // Only the mouse board has a split button, so Start spans 263 to 313 there and the whole
    // button under the keyboard.
    if (code == SelectStart && controlMode == MouseControl) {
        left = static_cast<int16_t>(ButtonWidth * (col - 1) + 57);
        right = static_cast<int16_t>(left + 50);
    }

    // Must be the position where the arrow was last drawn; driver x counts two units per pixel.
    PointerAnchor arrow = controlMode == MouseControl
                              ? PointerAnchor{static_cast<int16_t>(mouseState.x / 2), mouseState.y}
                              : keyPointer;
    xorPointer(arrow.x, arrow.y);
    drawBevel(left, top, right, bottom, firstColour, secondColour);
    xorPointer(arrow.x, arrow.y);
}
