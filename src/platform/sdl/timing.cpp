// The BIOS clock on a monotonic host clock at pc.h's tick rate, counted from the local midnight at which the program started, so the count
// never jumps when the wall clock is set.
#include <ctime>

#include "platform/sdl/timing.h"

#include "platform/backend.h"
#include "platform/pc.h"
#include "platform/platform.h"

namespace {

constexpr int64_t NanosecondsPerSecond = 1000000000;
// A day in nanoseconds times the rate's numerator needs more than 64 bits.
__extension__ typedef unsigned __int128 Wide;
constexpr Wide TickNumerator = pc::TickRateNumerator;                                  // ticks ...
constexpr Wide TickDenominator = pc::TickRateDenominator * uint64_t{NanosecondsPerSecond}; // ... per ns

bool started = false;
int64_t startMonotonic = 0;   // the monotonic clock when the count was taken
int64_t startSinceMidnight = 0; // local time of day then, in nanoseconds
bool clockRead = true;

void startClock() {
    timespec wall = {};
    clock_gettime(CLOCK_REALTIME, &wall);
    startMonotonic = sdlwindow::monotonicNanoseconds();
    std::tm local = {};
    localtime_r(&wall.tv_sec, &local);
    int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    startSinceMidnight = seconds * NanosecondsPerSecond + wall.tv_nsec;
    started = true;
}

// Nanoseconds since the start's midnight; grows past a day, the tick count wraps.
uint64_t sinceMidnight() {
    if (!started) startClock();
    return static_cast<uint64_t>(startSinceMidnight + sdlwindow::monotonicNanoseconds() - startMonotonic);
}

uint64_t ticksAt(uint64_t nanoseconds) {
    return static_cast<uint64_t>(nanoseconds * TickNumerator / TickDenominator);
}

} // namespace

namespace sdlwindow {

int64_t monotonicNanoseconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

int64_t nanosecondsToNextTick() {
    uint64_t now = sinceMidnight();
    uint64_t next = ticksAt(now) + 1;
    // The first nanosecond at which the count reads `next`.
    uint64_t edge = static_cast<uint64_t>((next * TickDenominator + TickNumerator - 1) / TickNumerator);
    int64_t left = static_cast<int64_t>(edge - now);
    return left > 0 ? left : 1;
}

bool clockReadSinceLastAsked() {
    bool read = clockRead;
    clockRead = false;
    return read;
}

} // namespace sdlwindow

namespace backend {

uint32_t tickCount() {
    clockRead = true;
    return static_cast<uint32_t>(ticksAt(sinceMidnight()) % pc::TicksPerDay);
}

uint32_t calendarSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

} // namespace backend
