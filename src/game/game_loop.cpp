// GAP: the quiz turns are still to be built; until then the program waits at
// a choice, where ESC quits.
#include "game/game_loop.h"

#include "input/picker.h"

[[noreturn]] void runGameLoop() {
    for (;;) pick();
}
void showRandomSlide() {}
void dispatchSelection() {}
void showCorrectAnswer() {}
void showWrongAnswer() {}
