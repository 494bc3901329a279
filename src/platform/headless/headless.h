// The headless machine: no window, a virtual clock, input from a replay script
// or straight from a test.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

// Virtual time runs in 1/65536 of a clock tick.
constexpr int64_t UnitsPerTick = 65536;
constexpr int64_t UnitsPerSecond = 1193182; // 1 193 182 / 65 536 ticks a second
constexpr int64_t PollCost = UnitsPerTick / 64; // a poll that returns at once

// Reads a replay script; false with "SCRIPT:LINE: reason" in error.
bool loadScript(const char* path, std::string* error);
bool parseScript(const std::string& text, const std::string& name, std::string* error);

// Starts the virtual machine: mouse driver present or not, calendar time at
// `clockSeconds` when the virtual clock is at 0.
void start(bool mousePresent, uint32_t clockSeconds);

int64_t now();                 // virtual time in units
void advance(int64_t units);   // lets time pass, applying due script lines
int64_t scriptEnd();           // the time at which the script is used up

} // namespace headless
