// The title screen: maker, product and the loaded quiz's title, the logo
// fading in, and the menu labels on the bottom row of the board.
#include "screens/title_screen.h"

#include "gfx/graphics_state.h"
#include "gfx/shapes.h"
#include "gfx/text_style.h"
#include "screens/colours.h"
#include "screens/control_mode.h"
#include "screens/kit.h"
#include "screens/layout.h"
#include "screens/logo.h"
#include "screens/slide_title.h"
#include "screens/text_placement.h"
#include "screens/version.h"

namespace {

constexpr int16_t LabelRow = 186;

void drawMenuLabels() {
    setTextStyle(1, 0, 8);
    setTextColours(DarkGrey, Black);
    // Only mouse control has an Info label, and Start moves right from 240 to 263 to make room for
    // it.
    if (controlMode == MouseControl) {
        drawKernedText(263, LabelRow, "Start");
        drawKernedText(217, LabelRow, "Info");
    } else {
        drawKernedText(240, LabelRow, "Start");
    }
    drawKernedText(112, LabelRow, "Instructions");
    drawKernedText(24, LabelRow, "Controls");
}

} // namespace

// The box is filled first because everything inside is drawn over it. Style and colours stay set
// between calls, so each pair must come before the texts it applies to.
void showTitleScreen() {
    fillBox(BevelLight, TitleBoxLeft, TitleBoxTop, TitleBoxRight, TitleBoxBottom);
    setColour(DarkGrey);
    drawRectangle(TitleFrameLeft, TitleFrameTop, TitleFrameRight, TitleFrameBottom);
    setTextStyle(1, 0, 8);
    setTextColours(Black, Black);
    // The 19 characters move the start 76 pixels left of 152, so the cells cover columns 84 to
    // 235.
    drawCentredText(152, 11, VersionLine);
    drawKernedText(124, 28, "presents");
    drawKernedText(80, 70, "Slides loaded contain :-");
    setTextStyle(1, 1, 14);
    setTextColours(Blue, LightGrey);
    // The temporary title lives until this statement ends, long enough for the call.
    drawCentredText(TitleScreenTitleX, TitleScreenTitleY, slideTitleText().text);
    drawLogo(92, 1);
    drawMenuLabels();
}
