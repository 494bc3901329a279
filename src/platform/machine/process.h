// The machine as a whole: power-on state, the interrupt signals and the
// window's close request.
#pragma once

#include <cstdint>

namespace machine {

// Puts the whole machine back to its power-on state.
void resetMachine();
// Ends the process with 128 + signal if SIGINT or SIGTERM arrived; backends
// call it wherever they sleep.
void exitOnPendingSignal();
// The user closed the window: the program quits as ESC would, once.
void requestClose();

} // namespace machine
