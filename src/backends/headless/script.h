// A replay script turned into timed events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

enum class EventKind { Key, Press, Release, Mouse, ButtonDown, ButtonUp, Snap };

struct Event {
    int64_t time;    // virtual units from the start
    EventKind kind;
    uint16_t keyWord; // Key, Press, Release
    int32_t x, y;     // Mouse
    std::string file; // Snap
    int line;
};

struct Script {
    std::vector<Event> events; // in time order
    int64_t end = 0;           // the sum of all waits
};

// Parses the script text; on failure names the line in `error`.
bool parseScriptText(const std::string& text, const std::string& name, Script* script, std::string* error);

} // namespace headless
