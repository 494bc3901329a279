// The permanent background: the roller bar and the 21 raised buttons of the
// answer board, and the frame around the slide window.
#include "screens/board.h"

#include "gfx/ellipse.h"
#include "gfx/graphics_state.h"
#include "gfx/line_clip.h"
#include "gfx/shapes.h"
#include "screens/colours.h"
#include "screens/control_mode.h"
#include "screens/kit.h"
#include "screens/layout.h"

namespace {

// The corners passed on are inclusive, hence the - 1. With the pitch equal to the button size,
// neighbouring bevels touch without overlapping.
void drawRaisedButton(int16_t x, int16_t y) {
    drawBevel(x, y, x + ButtonWidth - 1, y + ButtonHeight - 1, BevelLight, DarkGrey);
}

} // namespace

// The second colour goes on last and takes the top right corner, while its bottom line starts one
// pixel in, so the bottom left corner keeps the first colour.
void drawBevel(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t firstColour, int16_t secondColour) {
    setColour(firstColour);
    drawLine(left, top, right, top);
    drawLine(left, top, left, bottom);
    setColour(secondColour);
    drawLine(left + 1, bottom, right, bottom);
    drawLine(right, top, right, bottom);
}

void drawBoard() {
    fillBox(BoardGrey, 0, 0, ScreenRight, ScreenBottom);
    setColour(DarkGrey);
    drawEllipse(2, 3, 1, 2);
    // Still in the dark grey set for the left cap. The light right cap must follow, since it
    // overlaps the bar's last column.
    fillRectangle(2, 1, 317, 5);
    setColour(LightGrey);
    drawEllipse(317, 3, 1, 2);
    for (int16_t row = 0; row < BoardRows; ++row)
        for (int16_t column = 0; column < BoardColumns; ++column)
            drawRaisedButton(static_cast<int16_t>(BoardLeft + ButtonWidth * column),
                             static_cast<int16_t>(BoardTop + ButtonHeight * row));
    // The control mode must be chosen before the board is drawn. Column 262 closes Info in dark
    // grey and column 263 opens Start in light.
    if (controlMode == MouseControl) {
        // Button 21 splits into Info (left) and Start (right).
        const int16_t top = BoardTop + ButtonHeight * (BoardRows - 1), bottom = top + ButtonHeight - 1;
        setColour(BevelLight);
        drawLine(StartButtonSplit + 1, top, StartButtonSplit + 1, bottom);
        setColour(DarkGrey);
        drawLine(StartButtonSplit, top, StartButtonSplit, bottom);
    }
}

void drawSlideFrame() {
    setColour(Black);
    // One pixel outside the picture on every side: the frame runs from (9, 8) to (170, 109) around
    // pixels (10, 9) to (169, 108).
    drawRectangle(SlideLeft - 1, SlideTop - 1, SlideLeft + SlideWidth, SlideTop + SlideHeight);
}
