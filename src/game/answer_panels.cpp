// The result of a turn in the side panel: "CORRECT" for a short pause, or
// "WRONG!" with the right name for a longer one.
#include "game/answer_panels.h"

#include <string>

#include "data/field_text.h"
#include "data/font_file.h"
#include "data/quiz_format.h"
#include "gfx/text_style.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "screens/colours.h"
#include "screens/layout.h"
#include "screens/text_placement.h"
#include "shared/game_state.h"

namespace {

constexpr const char* RightHeading = "CORRECT";
constexpr const char* RightLine = "Well done";
constexpr const char* WrongHeading = "WRONG!";
constexpr const char* WrongFirstLine = "The correct";
constexpr const char* WrongSecondLine = " answer was -";

} // namespace

void showCorrectAnswer() {
    ++score;
    setTextStyle(1, 0, 16);
    setTextColours(Blue, Black);
    drawCentredText(SidePanelCentre, 30, RightHeading);
    setTextStyle(1, 0, 8);
    setTextColours(Black, Black);
    drawKernedText(205, 80, RightLine);
    platform::say((std::string(RightHeading) + " " + RightLine).c_str());
    waitTicks(10);
}

void showWrongAnswer() {
    setTextStyle(1, 0, 16);
    setTextColours(Red, Black);
    drawCentredText(SidePanelCentre, 30, WrongHeading);
    setTextColours(Black, Black);
    selectSmallFont(0);
    drawSmallCentredText(SidePanelCentre, 54, WrongFirstLine);
    drawSmallCentredText(SidePanelCentre, 62, WrongSecondLine);
    setTextColours(Blue, Black);
    char name[NameBytes + 1];
    copyFieldText(name, correctName, NameBytes); // a full field is shown cut at its end
    drawSmallCentredText(SidePanelCentre, 80, name);
    platform::say((std::string(WrongHeading) + " " + WrongFirstLine + WrongSecondLine + " " + name).c_str());
    setTextStyle(1, 0, 14);
    waitTicks(30);
}
