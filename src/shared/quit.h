// Leaving the program. Code that meets a fatal condition prints its message
// and calls `quit`; so does the picker on ESC. It is defined here, below
// every subsystem, and ends the program through the handler that the game
// registers at start-up (game/quit.h), so no folder calls up into the game.
#pragma once

#include <cstdint>

// Why the program ends through `quit`.
enum ExitReason : int16_t {
    BufferRefused = 1,  // a buffer could not be obtained
    DataFileFailed = 2, // a required data file failed to open or is not a slide file
    UserQuit = 3,       // ESC in the answer picker, or the window closed
    DisplayLost = 4,    // the window's display went away (its X server ended)
};

// The game's way out: buffers released, the display back in text mode after a
// user quit, the closing text, the keyboard flushed; then the process ends.
using QuitHandler = void (*)(ExitReason reason);
void setQuitHandler(QuitHandler handler);

// Ends the program through the handler; never returns.
[[noreturn]] void quit(ExitReason reason);
