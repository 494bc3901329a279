// The host's mouse buttons as a backend hands them to the mouse driver. A
// release that comes very soon after its press is held back a moment, so that
// the program, which polls the buttons, sees even the quickest click and the
// pressed button sinks for a tick. Times are the backend's own monotonic
// clock, in nanoseconds.
#pragma once

#include <cstdint>

namespace machine {

void hostButtonPressed(int16_t bit, int64_t now);  // bit 1 left, 2 right, 4 middle
void hostButtonReleased(int16_t bit, int64_t now); // ignored for a button not down
int64_t heldReleaseDueIn(int64_t now);             // until a held-back release is due, 0 when none
bool letHeldReleasesGo(int64_t now);               // the due ones; true when any went

} // namespace machine
