// Games of 20 quiz turns, each followed by the score screen.
#pragma once

[[noreturn]] void runGameLoop();
void showRandomSlide();
void dispatchSelection();
void showCorrectAnswer();
void showWrongAnswer();
