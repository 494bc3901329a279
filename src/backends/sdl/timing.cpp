// The window's clocks: the host's monotonic one, and its wall clock as the
// machine reads it.
#include <ctime>

#include "machine/clock.h"
#include "platform/backend.h"

namespace backend {

int64_t monotonicNanoseconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t timeOfDayNanoseconds() { return machine::hostTimeOfDay(); }

uint32_t calendarSeconds() { return machine::hostCalendarSeconds(); }

} // namespace backend
