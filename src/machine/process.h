// The machine as a whole: power-on state, the interrupt signals and the
// window's close request.
#pragma once

#include <cstdint>

namespace machine {

// Puts the whole machine back to its power-on state.
void resetMachine();
// Ends the process with 128 + signal if SIGINT, SIGTERM, SIGHUP or SIGQUIT
// arrived; backends
// call it wherever they sleep.
void exitOnPendingSignal();
// The user closed the window: the program quits as ESC would, once.
void requestClose();
// Readable once an interrupt signal has come (the machine then ends the
// program): a backend's sleep on host descriptors waits on it too. -1 when
// the host has no signals.
int signalWakeDescriptor();

} // namespace machine
