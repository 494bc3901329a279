// Boxes and the title panel of the main menu and the score screen.
#include "screens/kit.h"

#include "data/field_text.h"
#include "game/constants.h"
#include "game/game_state.h"
#include "gfx/graphics_state.h"
#include "gfx/shapes.h"
#include "gfx/text.h"
#include "screens/slide_title.h"

void fillBox(int16_t colour, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    setColour(colour);
    fillRectangle(x1, y1, x2, y2);
}

// The title field may fill all its 30 bytes; it is shown cut at the field's end.
SlideTitleText slideTitleText() {
    SlideTitleText title{};
    if (slideTitle != nullptr) copyFieldText(title.text, slideTitle, TitleBytes);
    return title;
}

void drawTitlePanel() {
    fillBox(PanelWhite, UpperPanelLeft, UpperPanelTop, UpperPanelRight, UpperPanelBottom);
    fillBox(BevelLight, 8, 10, 170, 100);
    setColour(Black);
    drawRectangle(7, 9, 170, 101);
    drawLogo(24, 0);
    setTextStyle(1, 1, 14);
    setTextColours(Blue, LightGrey);
    drawCentredText(81, 82, slideTitleText().text);
    // The side panels draw their headings in this 8 by 14 set.
    setTextStyle(1, 0, 14);
    setTextColours(Red, Black);
}
