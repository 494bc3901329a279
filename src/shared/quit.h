// Leaving the program. Code that meets a fatal condition prints its message
// and calls `quit`; so does the picker on ESC. It is declared here, below
// every subsystem, and defined by the game on top (game/quit.cpp): each
// program links it as it links its platform.
#pragma once

#include <cstdint>

// Why the program ends through `quit`.
enum ExitReason : int16_t {
    BufferRefused = 1,  // a buffer could not be obtained
    DataFileFailed = 2, // a required data file failed to open or is not a slide file
    UserQuit = 3,       // ESC in the answer picker, or the window closed
};

// Buffers released, the display back in text mode after a user quit, the
// closing text, the keyboard flushed; then the process ends.
[[noreturn]] void quit(ExitReason reason);
