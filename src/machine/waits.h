// How the machine waits on the host: every poll and wait of the keyboard, the
// mouse driver and the clock comes here, and only here calls the backend's
// pump and sleep. A poll that keeps finding nothing sleeps: until the next
// tick edge when the program watches the clock, else until input alone.
#pragma once

#include <cstdint>

namespace machine {

void pollHost();            // the program polls: returns at once, or after a sleep once polls find nothing
void waitForHostInput();    // the program is blocked for input (a key read with an empty buffer)
void sleepUntilTickEdge();  // the program waits for the tick count to change

void resetWaits(); // power-on state (resetMachine)

} // namespace machine
