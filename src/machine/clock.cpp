#include "machine/clock.h"

#include <ctime>

#include "machine/waits.h"
#include "platform/backend.h"
#include "platform/pc.h"
#include "platform/platform.h"

namespace {

constexpr int64_t NanosecondsPerSecond = 1000000000;
constexpr int64_t Numerator = pc::TickRateNumerator;     // ticks ...
constexpr int64_t Denominator = pc::TickRateDenominator; // ... per second times this

bool started = false;
int64_t startMonotonic = 0;     // the monotonic clock when the count was first read
int64_t startSinceMidnight = 0; // the time of day then
bool clockRead = true;

int64_t sinceMidnight() {
    if (!started) {
        startMonotonic = backend::monotonicNanoseconds();
        startSinceMidnight = backend::timeOfDayNanoseconds();
        started = true;
    }
    return startSinceMidnight + backend::monotonicNanoseconds() - startMonotonic;
}

// Ticks since midnight, unwrapped. Seconds and the rest apart, so a day's
// nanoseconds times the rate never leave 64 bits: the rest's fraction of a
// tick cannot carry the sum over a tick edge.
int64_t ticksAt(int64_t nanoseconds) {
    int64_t seconds = nanoseconds / NanosecondsPerSecond, rest = nanoseconds % NanosecondsPerSecond;
    return (seconds * Numerator + rest * Numerator / NanosecondsPerSecond) / Denominator;
}

// The first nanosecond at which the unwrapped count reads `ticks`.
int64_t edgeOf(int64_t ticks) {
    int64_t units = ticks * Denominator; // in 1/Numerator seconds
    int64_t seconds = units / Numerator, rest = units % Numerator;
    return seconds * NanosecondsPerSecond + (rest * NanosecondsPerSecond + Numerator - 1) / Numerator;
}

} // namespace

namespace machine {

uint32_t tickCountAt(int64_t nanoseconds) { return static_cast<uint32_t>(ticksAt(nanoseconds) % pc::TicksPerDay); }

int64_t nextTickEdgeAt(int64_t nanoseconds) { return edgeOf(ticksAt(nanoseconds) + 1); }

int64_t nextTickEdge() {
    int64_t now = sinceMidnight();
    return backend::monotonicNanoseconds() + nextTickEdgeAt(now) - now;
}

bool clockReadSinceLastAsked() {
    bool read = clockRead;
    clockRead = false;
    return read;
}

void resetClock() {
    started = false;
    clockRead = true;
}

int64_t hostTimeOfDay() {
    timespec wall = {};
    clock_gettime(CLOCK_REALTIME, &wall);
    std::tm local = {};
    localtime_r(&wall.tv_sec, &local);
    int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return seconds * NanosecondsPerSecond + wall.tv_nsec;
}

uint32_t hostCalendarSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

} // namespace machine

namespace platform {

uint32_t readTickCount() {
    clockRead = true;
    return machine::tickCountAt(sinceMidnight());
}

void waitForTickChange(uint32_t from) {
    while (readTickCount() == from) machine::sleepUntilTickEdge();
}

uint32_t calendarSeconds() { return backend::calendarSeconds(); }

} // namespace platform
