// The BIOS tick count, kept from the backend's monotonic nanoseconds at pc.h's
// tick rate and counted from the local midnight at which it was first read,
// so it never jumps when the wall clock is set. Exact integers: every backend
// counts the same tick at the same instant.
#pragma once

#include <cstdint>

namespace machine {

// The tick count at a time of day in nanoseconds since midnight (past a day
// the count wraps at pc::TicksPerDay, as the BIOS's does).
uint32_t tickCountAt(int64_t sinceMidnight);
// The first nanosecond after `sinceMidnight` at which the count changes.
int64_t nextTickEdgeAt(int64_t sinceMidnight);

// The next tick edge, on the backend's monotonic clock.
int64_t nextTickEdge();
// Whether the program read the tick count since the last call: a polling loop
// that does not watch the clock need not wake at its edges.
bool clockReadSinceLastAsked();

void resetClock(); // the count starts again from the time of day (resetMachine)

// The host's own wall clock, for backends on a real one: the local time of
// day in nanoseconds, and the calendar in whole seconds.
int64_t hostTimeOfDay();
uint32_t hostCalendarSeconds();

} // namespace machine
