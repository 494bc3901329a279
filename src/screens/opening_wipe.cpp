// The white upper panel rolls down from under the roller bar, a black shadow
// travelling with its lower edge.
#include "screens/opening_wipe.h"

#include "gfx/rasterise.h"
#include "gfx/shapes.h"
#include "input/keyboard.h"
#include "screens/colours.h"
#include "screens/kit.h"
#include "screens/layout.h"

void playOpeningWipe() {
    fillBox(PanelWhite, UpperPanelLeft, 5, UpperPanelRight, 6);
    fillBox(Black, 311, 6, 314, 9);
    fillRectangle(8, 7, 314, 9);
    // Each white row covers the black row drawn three rows lower three steps before.
    for (int16_t y = 6; y <= 111; ++y) {
        copyLine(UpperPanelLeft, y, UpperPanelRight, y, PanelWhite);
        copyLine(8, y + 3, 314, y + 3, Black);
        if (y % 2 == 0) waitTicks(1);
    }
}
