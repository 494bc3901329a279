// Games of 20 quiz turns, each followed by the score screen and the wait for
// Start; ESC at any pick ends the program from inside the picker.
#include "game/game_loop.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/code_page.h"
#include "data/field_text.h"
#include "data/quiz_format.h"
#include "data/slide_file.h"
#include "game/answer_judge.h"
#include "game/answer_panels.h"
#include "game/score_screen.h"
#include "game/slide_choice.h"
#include "gfx/text.h"
#include "gfx/text_style.h"
#include "platform/platform.h"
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

constexpr const char* TurnLabel = "Slide No.  ";

void showTurnNumber() {
    setTextStyle(1, 1, 8);
    setTextColours(Black, LightGrey);
    drawKernedText(192, 12, TurnLabel);
    char number[8];
    std::snprintf(number, sizeof number, "%d", turnIndex + 1);
    drawString(260, 12, number);
    char spoken[24];
    std::snprintf(spoken, sizeof spoken, "Slide No. %d", turnIndex + 1);
    platform::say(spoken);
}

// The judged turn, for a host that lists the game's answers beside the screen.
void reportTurn(bool right) {
    char rightBytes[NameBytes + 1], chosenBytes[NameBytes + 1];
    copyFieldText(rightBytes, correctName, NameBytes);
    copyFieldText(chosenBytes, chosenName, NameBytes);
    // The host shows the names as text: in UTF-8, each letter as the board draws it.
    std::string rightName = codePageToUtf8(rightBytes), chosen = codePageToUtf8(chosenBytes);
    const uint8_t* record = slideRecord(currentSlide);
    platform::JudgedTurn turn = {static_cast<int16_t>(turnIndex + 1), record + SlideImageOffset,
                                 SlideImageWidth, SlideImageHeight, paletteBuffer, rightName.c_str(), chosen.c_str(),
                                 right, score};
    platform::reportJudgedTurn(turn);
}

void playTurn() {
    inGame = 1;
    showTurnNumber();
    showRandomSlide();
    offerChoices(Offer::Answers);
    do {
        pick();
        dispatchSelection();
    } while (selectionCode > TurnsPerGame);
    withdrawChoices();
    fillBox(PanelWhite, SidePanelLeft, 21, UpperPanelRight, UpperPanelBottom); // any info text
    bool right = sameAnswerName(chosenName, correctName);
    if (right) showCorrectAnswer();
    else showWrongAnswer();
    reportTurn(right);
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
