// The headless machine: no window, a virtual clock, input from a replay script
// or straight from a test.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"

namespace headless {

// Virtual time runs in units of which a second holds the tick rate's
// numerator and a tick its denominator.
constexpr int64_t UnitsPerTick = pc::TickRateDenominator;
constexpr int64_t UnitsPerSecond = pc::TickRateNumerator;
constexpr int64_t PollCost = UnitsPerTick / 64; // a poll that returns at once

// Reads a replay script for the machine started next; false with
// "SCRIPT:LINE: reason" in error.
bool loadScript(const char* path, std::string* error);
bool parseScript(const std::string& text, const std::string& name, std::string* error);

// Starts a fresh virtual machine: mouse driver present or not, calendar time
// at `clockSeconds` when the virtual clock is at 0, driven by the script read
// since the last start, if any.
void start(bool mousePresent, uint32_t clockSeconds);

int64_t now();                 // virtual time in units
void advance(int64_t units);   // lets time pass, applying due script lines

} // namespace headless
