// The BIOS clock on the page's monotonic clock, at the PC's tick rate,
// counted from the local midnight at which the program started.
#include <emscripten.h>

#include <cmath>
#include <ctime>

#include "platform/backend.h"
#include "platform/pc.h"
#include "platform/web/clock.h"

namespace {

constexpr double TicksPerMillisecond = double(pc::TickRateNumerator) / (pc::TickRateDenominator * 1000.0);

bool started = false;
double startMonotonic = 0;      // milliseconds
double startSinceMidnight = 0;  // local time of day then, in milliseconds

double sinceMidnight() {
    if (!started) {
        timespec wall = {};
        clock_gettime(CLOCK_REALTIME, &wall);
        std::tm local = {};
        localtime_r(&wall.tv_sec, &local);
        double seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        startSinceMidnight = seconds * 1000 + wall.tv_nsec / 1e6;
        startMonotonic = web::nowMilliseconds();
        started = true;
    }
    return startSinceMidnight + web::nowMilliseconds() - startMonotonic;
}

uint64_t ticksAt(double milliseconds) { return static_cast<uint64_t>(milliseconds * TicksPerMillisecond); }

} // namespace

namespace web {

double nowMilliseconds() { return emscripten_get_now(); }

double millisecondsToNextTick() {
    double now = sinceMidnight();
    double edge = static_cast<double>(ticksAt(now) + 1) / TicksPerMillisecond;
    double left = edge - now;
    return left > 0.001 ? left : 0.001;
}

} // namespace web

namespace backend {

uint32_t tickCount() { return static_cast<uint32_t>(ticksAt(sinceMidnight()) % pc::TicksPerDay); }

uint32_t calendarSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

} // namespace backend
