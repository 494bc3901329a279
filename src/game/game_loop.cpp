// Games of 20 quiz turns, each followed by the score screen and the wait for
// Start; ESC at any pick ends the program from inside the picker.
#include "game/game_loop.h"

#include <cstdio>
#include <cstring>

#include "data/quiz_format.h"
#include "game/answer_judge.h"
#include "game/answer_panels.h"
#include "game/score_screen.h"
#include "game/slide_choice.h"
#include "gfx/text.h"
#include "gfx/text_style.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/info_panel.h"
#include "screens/kit.h"
#include "screens/layout.h"
#include "screens/picker.h"
#include "screens/text_placement.h"
#include "shared/game_state.h"

namespace {

constexpr int16_t TurnsPerGame = 20;

void showTurnNumber() {
    setTextStyle(1, 1, 8);
    setTextColours(Black, LightGrey);
    drawKernedText(192, 12, "Slide No.  ");
    char number[8];
    std::snprintf(number, sizeof number, "%d", turnIndex + 1);
    drawString(260, 12, number);
}

void playTurn() {
    inGame = 1;
    showTurnNumber();
    showRandomSlide();
    do {
        pick();
        dispatchSelection();
    } while (selectionCode > TurnsPerGame);
    fillBox(PanelWhite, SidePanelLeft, 21, UpperPanelRight, UpperPanelBottom); // any info text
    if (sameAnswerName(chosenName, correctName)) showCorrectAnswer();
    else showWrongAnswer();
    fillBox(PanelWhite, SidePanelLeft, 10, UpperPanelRight, UpperPanelBottom); // result and slide number
    ++turnIndex;
}

} // namespace

[[noreturn]] void runGameLoop() {
    for (;;) {
        fillBox(PanelWhite, UpperPanelLeft, UpperPanelTop, UpperPanelRight, UpperPanelBottom);
        score = 0;
        drawSlideFrame();
        turnIndex = 0;
        while (turnIndex < TurnsPerGame) playTurn();
        inGame = 0;
        showScore();
        waitForStart();
    }
}

void dispatchSelection() {
    if (selectionCode >= 1 && selectionCode <= TurnsPerGame)
        std::memcpy(chosenName, answerTable + (selectionCode - 1) * NameBytes, NameBytes);
    else if (selectionCode == SelectInfo)
        showInfoPanel();
}
