// The replay script: one command a line, each taking effect at the script time
// it stands at (the sum of the waits above it).
#include "backends/headless/script.h"

#include <algorithm>
#include <sstream>

#include "backends/headless/headless.h"
#include "backends/headless/key_names.h"
#include "shared/shown_text.h"

namespace headless {
namespace {

// Reads a replay script line by line into one list of timed events, against a running clock that
// only waits move. parseScriptText splits each line into words and hands them to parseCommand,
// which checks them and then moves the clock or appends events. The first bad line ends the parse,
// its reason prefixed with the script's name and line number. Sorting comes last, because a click
// puts its release ahead of the clock.
bool parseNumber(const std::string& word, long minimum, long maximum, long* value) {
    if (word.empty()) return false;
    size_t used = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    // Nine digits reach 999999999 at most, which fits even a 32-bit long, so std::stol cannot
    // throw for range. Leading zeros count towards the nine.
    if (word.size() > 9) return false;
    long parsed = std::stol(word, &used);
    if (parsed < minimum || parsed > maximum) return false;
    *value = parsed;
    return true;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Parses one command; false with the reason in `why`.
bool parseCommand(const std::vector<std::string>& words, int64_t* time, int line, Script* script,
                  std::string* why) {
    // The caller skips blank lines, so there is a first word.
    const std::string& command = words[0];
    size_t arguments = words.size() - 1;
    Event event = {*time, EventKind::Key, 0, 0, 0, "", line};
    auto needs = [&](size_t count) {
        if (arguments == count) return true;
        *why = "'" + command + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s");
        return false;
    };
    if (command == "wait") {
        long ticks = 0;
        if (!needs(1)) return false;
        if (!parseNumber(words[1], 0, 100000000, &ticks)) {
            *why = "'wait' needs a whole number of ticks, not '" + words[1] + "'";
            return false;
        }
        *time += ticks * UnitsPerTick;
        // Leaves before the shared push at the end: a wait adds no event.
        return true;
    }
    if (command == "key" || command == "press" || command == "release") {
        if (!needs(1)) return false;
        event.keyWord = keyWordByName(words[1]);
        if (event.keyWord == 0) {
            *why = "unknown key '" + words[1] + "'";
            return false;
        }
        event.kind = command == "key" ? EventKind::Key : command == "press" ? EventKind::Press : EventKind::Release;
    } else if (command == "mouse") {
        long x = 0, y = 0;
        if (!needs(2)) return false;
        if (!parseNumber(words[1], 0, 639, &x) || !parseNumber(words[2], 0, 199, &y)) {
            *why = "'mouse' needs X 0 to 639 and Y 0 to 199";
            return false;
        }
        event.kind = EventKind::Mouse;
        event.x = static_cast<int32_t>(x);
        event.y = static_cast<int32_t>(y);
    } else if (command == "button") {
        if (!needs(1)) return false;
        if (words[1] != "down" && words[1] != "up") {
            *why = "'button' takes 'down' or 'up', not '" + words[1] + "'";
            return false;
        }
        event.kind = words[1] == "down" ? EventKind::ButtonDown : EventKind::ButtonUp;
    } else if (command == "click") {
        if (!needs(0)) return false;
        event.kind = EventKind::ButtonDown;
        script->events.push_back(event);
        event.kind = EventKind::ButtonUp;
        // The press is already stored; the release goes through the shared push one tick later.
        // After 'wait 10' they stand at ticks 10 and 11, while the clock stays at 10, so a key on
        // the next line comes between them.
        event.time += UnitsPerTick;
    } else if (command == "snap") {
        if (!needs(1)) return false;
        event.kind = EventKind::Snap;
        event.file = words[1];
    } else {
        *why = "unknown command '" + command + "'";
        return false;
    }
    script->events.push_back(event);
    return true;
}

} // namespace

// On failure the script keeps the unsorted events read before the bad line and an end of 0, so use
// it only after true.
bool parseScriptText(const std::string& text, const std::string& name, Script* script, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int64_t time = 0;
    *script = Script{};
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words = wordsOf(line);
        // Skipped lines are already counted, so error messages match the file's own numbering.
        if (words.empty() || words[0][0] == '#') continue;
        std::string why;
        if (!parseCommand(words, &time, number, script, &why)) {
            *error = quotedPath(name) + " line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // A click's release may fall after later lines: keep the events in time order.
    std::stable_sort(script->events.begin(), script->events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    script->end = time;
    // With a click as the last line after 'wait 10', the waits sum to 10 ticks but the release
    // falls at 11, so the end moves to 11.
    for (const Event& event : script->events) script->end = std::max(script->end, event.time);
    return true;
}

} // namespace headless
