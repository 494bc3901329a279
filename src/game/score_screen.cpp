// The score screen: the title panel, a rating, and the score over 20; then
// picks until Start begins the next game.
#include "game/score_screen.h"

#include <cstdio>

#include "gfx/graphics_state.h"
#include "gfx/line_clip.h"
#include "gfx/text_style.h"
#include "platform/platform.h"
#include "screens/colours.h"
#include "screens/kit.h"
#include "screens/layout.h"
#include "screens/picker.h"
#include "screens/text_placement.h"
#include "screens/version.h"
#include "shared/game_state.h"

namespace {

constexpr const char* Ratings[] = {"POOR", "FAIR", "GOOD", "VERY GOOD", "EXCELLENT"};
constexpr int16_t RatingCount = sizeof Ratings / sizeof Ratings[0];
constexpr const char* ScoredLine = "You scored";

} // namespace

// One rating for every five correct answers; only all 20 earn the last.
const char* ratingFor(int16_t correct) {
    int16_t band = static_cast<int16_t>(correct / 5);
    if (band < 0) band = 0;
    if (band >= RatingCount) band = RatingCount - 1;
    return Ratings[band];
}

void showScore() {
    drawTitlePanel(); // leaves height 14 and colour 1 for the rating
    drawCentredText(SidePanelCentre, 32, ratingFor(score));
    setTextStyle(1, 0, 8);
    setTextColours(Black, Black);
    drawKernedText(202, 56, ScoredLine);
    drawKernedText(26, 72, VersionLine);
    setTextColours(Blue, Black);
    char number[8];
    std::snprintf(number, sizeof number, "%d", score);
    drawCentredText(SidePanelCentre, 76, number);
    setColour(Blue);
    drawLine(231, 84, 250, 84);
    drawCentredText(SidePanelCentre, 86, "20");
    char spoken[48];
    std::snprintf(spoken, sizeof spoken, "%s %s %d / 20", ratingFor(score), ScoredLine, score);
    platform::say(spoken);
}

// Only Start counts here: answers and Info leave the screen as it is.
void waitForStart() {
    offerChoices(Offer::Start);
    while (pick() < SelectStart) {
    }
    withdrawChoices();
}
