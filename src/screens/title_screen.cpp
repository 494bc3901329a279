// The title screen: maker, product and the loaded quiz's title, the logo
// fading in, and the menu labels on the bottom row of the board.
#include "screens/title_screen.h"

#include <string>

#include "gfx/graphics_state.h"
#include "gfx/shapes.h"
#include "gfx/text_style.h"
#include "platform/platform.h"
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
constexpr const char* LoadedLine = "Slides loaded contain :-";

void drawMenuLabels() {
    setTextStyle(1, 0, 8);
    setTextColours(DarkGrey, Black);
    if (controlMode == MouseControl) {
        drawKernedText(263, LabelRow, StartLabel);
        drawKernedText(217, LabelRow, InfoLabel);
    } else {
        drawKernedText(240, LabelRow, StartLabel);
    }
    drawKernedText(112, LabelRow, InstructionsLabel);
    drawKernedText(24, LabelRow, ControlsLabel);
}

// The title and the menu, in the order a reader meets them.
void announceMenu() {
    std::string spoken = std::string(LoadedLine) + " " + slideTitleText().text + ". " + ControlsLabel +
                         ", " + InstructionsLabel + ", " + (controlMode == MouseControl ? InfoLabel : "") +
                         (controlMode == MouseControl ? ", " : "") + StartLabel;
    platform::say(spoken.c_str());
}

} // namespace

void showTitleScreen() {
    fillBox(BevelLight, TitleBoxLeft, TitleBoxTop, TitleBoxRight, TitleBoxBottom);
    setColour(DarkGrey);
    drawRectangle(TitleFrameLeft, TitleFrameTop, TitleFrameRight, TitleFrameBottom);
    setTextStyle(1, 0, 8);
    setTextColours(Black, Black);
    drawCentredText(152, 11, VersionLine);
    drawKernedText(124, 28, "presents");
    drawKernedText(80, 70, LoadedLine);
    setTextStyle(1, 1, 14);
    setTextColours(Blue, LightGrey);
    drawCentredText(TitleScreenTitleX, TitleScreenTitleY, slideTitleText().text);
    drawLogo(92, 1);
    drawMenuLabels();
    announceMenu();
}
