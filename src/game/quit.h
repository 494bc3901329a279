// The program's end, as `quit` (shared/quit.h) reaches it: the game registers
// it as the quit handler at start-up.
#pragma once

#include "shared/quit.h"

// Buffers released, the display back in text mode after a user quit, the
// closing text, the keyboard flushed; then the process ends (status 0 after
// a user quit, 2 after a failed start-up).
[[noreturn]] void leaveProgram(ExitReason reason);
