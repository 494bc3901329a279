// The one tick clock every backend counts with: the same nanosecond instants
// give the same tick counts, at tick edges, across midnight and past a day.
#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "machine/clock.h"
#include "platform/pc.h"
#include "platform/platform.h"

namespace {

struct Instant {
    int64_t sinceMidnight; // nanoseconds
    uint32_t ticks;        // the count then
    int64_t nextEdge;      // the first nanosecond of the next count
};

// Worked out apart at 1 193 182 / 65 536 ticks a second, with exact integers.
constexpr Instant Instants[] = {
    {0, 0, 54925402},
    {54925401, 0, 54925402},                     // the last nanosecond of the first tick
    {54925402, 1, 109850803},                    // the first of the second
    {1000000000, 18, 1043582622},
    {3600000000000, 65543, 3600030493253},
    {86399853031641, 1573039, 86399853031642},   // the last tick of the count's day
    {86399853031642, 0, 86399907957043},         // the count wraps to 0 ...
    {86400000000000, 2, 86400017807845},         // ... a little before midnight
    {678091316670885, 1334397, 678091316670886}, // a week on, at an edge
    {678091316670886, 1334398, 678091371596287},
    {864000123456789, 29, 864000178078450},      // ten days on
};

TEST(Clock, CountsTheSameTickAtTheSameInstant) {
    for (const Instant& instant : Instants) {
        SCOPED_TRACE(instant.sinceMidnight);
        EXPECT_EQ(machine::tickCountAt(instant.sinceMidnight), instant.ticks);
        EXPECT_EQ(machine::nextTickEdgeAt(instant.sinceMidnight), instant.nextEdge);
    }
}

// The headless machine's virtual clock runs on the same count: the last
// second of a day, then its tick edges, one by one, across midnight.
TEST(Clock, TheHeadlessMachineCountsThroughTheSameClock) {
    headless::start(true, 86399);
    uint32_t first = platform::readTickCount();
    EXPECT_EQ(first, machine::tickCountAt(int64_t{86399} * 1000000000));
    uint32_t count = first;
    for (int edge = 0; edge < 25; ++edge) {
        platform::waitForTickChange(count);
        uint32_t next = platform::readTickCount();
        EXPECT_EQ(next, (count + 1) % pc::TicksPerDay);
        EXPECT_EQ(headless::now() % headless::UnitsPerTick, 0); // woken right at the edge
        count = next;
    }
    EXPECT_LT(count, first);
}

} // namespace
