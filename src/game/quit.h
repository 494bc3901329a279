// Leaving the program: buffers released, the display back in text mode after
// a user quit, the closing text, the keyboard flushed.
#pragma once

#include <cstdint>

#include "game/game_state.h"

[[noreturn]] void quit(ExitReason reason);
void setVideoMode(int16_t mode); // the text mode 3 clears the console
void showExitText();
