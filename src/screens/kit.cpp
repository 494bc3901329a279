// Boxes and the title panel of the main menu and the score screen.
#include "screens/kit.h"

#include "gfx/graphics_state.h"
#include "gfx/shapes.h"
#include "gfx/text_style.h"
#include "screens/colours.h"
#include "screens/layout.h"
#include "screens/logo.h"
#include "screens/slide_title.h"
#include "screens/text_placement.h"

void fillBox(int16_t colour, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    setColour(colour);
    fillRectangle(x1, y1, x2, y2);
}

void drawTitlePanel() {
    fillBox(PanelWhite, UpperPanelLeft, UpperPanelTop, UpperPanelRight, UpperPanelBottom);
    fillBox(BevelLight, TitlePanelBoxLeft, TitlePanelBoxTop, TitlePanelBoxRight, TitlePanelBoxBottom);
    setColour(Black);
    drawRectangle(TitlePanelFrameLeft, TitlePanelFrameTop, TitlePanelFrameRight, TitlePanelFrameBottom);
    drawLogo(24, 0);
    setTextStyle(1, 1, 14);
    setTextColours(Blue, LightGrey);
    drawCentredText(TitlePanelTitleX, TitlePanelTitleY, slideTitleText().text);
    // The side panels draw their headings in this 8 by 14 set.
    setTextStyle(1, 0, 14);
    setTextColours(Red, Black);
}
