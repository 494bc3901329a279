// The headless backend: time is virtual and moves only when the program polls
// or waits, so a scripted run is fast and always gives the same result.
#include "backends/headless/headless.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backends/headless/script.h"
#include "backends/headless/snap.h"
#include "machine/keyboard.h"
#include "machine/mouse.h"
#include "machine/process.h"
#include "machine/video.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "shared/shown_text.h"

namespace headless {
namespace {

// The keyboard's typematic rate: first repeat after half a second, then ten a second.
constexpr int64_t RepeatDelay = UnitsPerSecond / 2;
constexpr int64_t RepeatInterval = UnitsPerSecond / 10;

Script script;
Script nextScript; // read for the machine that starts next
bool nextScripted = false;
size_t nextEvent = 0;
int64_t virtualClock = 0;
uint32_t startSeconds = 0;
uint32_t startTick = 0;
bool scripted = false;
uint16_t heldKey = 0;
int64_t nextRepeat = 0;
int16_t buttons = 0;

void apply(const Event& event) {
    switch (event.kind) {
    case EventKind::Key:
        machine::keyPressed(event.keyWord);
        machine::keyReleased(static_cast<uint8_t>(event.keyWord >> 8));
        break;
    case EventKind::Press:
        machine::keyPressed(event.keyWord);
        heldKey = event.keyWord;
        nextRepeat = event.time + RepeatDelay;
        break;
    case EventKind::Release:
        machine::keyReleased(static_cast<uint8_t>(event.keyWord >> 8));
        if ((heldKey >> 8) == (event.keyWord >> 8)) heldKey = 0;
        break;
    case EventKind::Mouse: machine::mouseMovedTo(event.x, event.y); break;
    case EventKind::ButtonDown: machine::mouseButtonsChanged(buttons |= 1); break;
    case EventKind::ButtonUp: machine::mouseButtonsChanged(buttons &= ~1); break;
    case EventKind::Snap:
        if (!writeSnap(event.file, platform::framebuffer(), machine::dacRegisters())) {
            std::fprintf(stderr, "lumora-replay: line %d: cannot write the snap %s\n", event.line, quotedPath(event.file).c_str());
        }
        break;
    }
}

bool usedUp() { return nextEvent >= script.events.size() && virtualClock >= script.end; }

void endReplay() {
    std::fflush(stdout);
    std::fprintf(stderr, "lumora-replay: script used up at tick %lld\n",
                 static_cast<long long>(virtualClock / UnitsPerTick));
    platform::exitProcess(3);
}

// Moves the virtualClock to `target`, applying script lines and key repeats on the way.
void advanceTo(int64_t target) {
    for (;;) {
        bool haveEvent = nextEvent < script.events.size() && script.events[nextEvent].time <= target;
        bool haveRepeat = heldKey != 0 && nextRepeat <= target;
        if (!haveEvent && !haveRepeat) break;
        if (haveRepeat && (!haveEvent || nextRepeat < script.events[nextEvent].time)) {
            if (nextRepeat > virtualClock) virtualClock = nextRepeat;
            machine::keyRepeated(heldKey);
            nextRepeat += RepeatInterval;
        } else {
            const Event& event = script.events[nextEvent++];
            if (event.time > virtualClock) virtualClock = event.time;
            apply(event);
        }
    }
    if (target > virtualClock) virtualClock = target;
}

// Virtual time on the backend's monotonic clock: nanoseconds rounded up, and
// back, the first unit that reaches them. Seconds apart, so nothing leaves
// 64 bits.
constexpr int64_t NanosecondsPerSecond = 1000000000;

int64_t nanosecondsOf(int64_t units) {
    int64_t seconds = units / UnitsPerSecond, rest = units % UnitsPerSecond;
    return seconds * NanosecondsPerSecond + (rest * NanosecondsPerSecond + UnitsPerSecond - 1) / UnitsPerSecond;
}

int64_t unitsAt(int64_t nanoseconds) {
    if (nanoseconds <= 0) return 0;
    int64_t before = nanoseconds - 1;
    int64_t seconds = before / NanosecondsPerSecond, rest = before % NanosecondsPerSecond;
    return seconds * UnitsPerSecond + rest * UnitsPerSecond / NanosecondsPerSecond + 1;
}

// Without a script (a test driving the machine itself) polls only cost time.
void inputPoll() {
    if (scripted && usedUp()) endReplay();
    advanceTo(virtualClock + PollCost);
}

} // namespace

bool parseScript(const std::string& text, const std::string& name, std::string* error) {
    nextScripted = parseScriptText(text, name, &nextScript, error);
    return nextScripted;
}

// Only a regular file: a FIFO would hold the replay up, waiting for a writer.
bool loadScript(const char* path, std::string* error) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        bool other = fd >= 0 && !S_ISREG(info.st_mode);
        if (fd >= 0) ::close(fd);
        const char* why = !other                   ? ": cannot read the script"
                          : S_ISDIR(info.st_mode)  ? ": it is a folder, not a script"
                          : S_ISFIFO(info.st_mode) ? ": it is a FIFO, not a file"
                                                   : ": it is not a regular file";
        *error = quotedPath(path) + why;
        return false;
    }
    std::string text;
    char chunk[65536];
    ssize_t got;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) text.append(chunk, static_cast<size_t>(got));
    ::close(fd);
    return parseScript(text, path, error);
}

// Nothing of the last machine stays: a script read before this start is
// the only input, and without one the machine runs unscripted.
void start(bool mousePresent, uint32_t clockSeconds) {
    script = nextScripted ? std::move(nextScript) : Script{};
    scripted = nextScripted;
    nextScript = Script{};
    nextScripted = false;
    nextRepeat = 0;
    machine::resetMachine();
    machine::setMousePresent(mousePresent);
    nextEvent = 0;
    virtualClock = 0;
    heldKey = 0;
    buttons = 0;
    startSeconds = clockSeconds;
    startTick = static_cast<uint32_t>(static_cast<uint64_t>(clockSeconds % 86400) * pc::TickRateNumerator / pc::TickRateDenominator);
}

int64_t now() { return virtualClock; }
void advance(int64_t units) { advanceTo(virtualClock + units); }

} // namespace headless

namespace backend {

void startUp() {} // headless::start sets the machine up for each run
void shutdown() {}

int64_t monotonicNanoseconds() { return headless::nanosecondsOf(headless::virtualClock); }

// The tick clock then counts exactly startTick plus the whole ticks of
// virtual time: its first tick begins at virtual time 0.
int64_t timeOfDayNanoseconds() {
    using namespace headless;
    return nanosecondsOf(startTick * UnitsPerTick) + nanosecondsOf(virtualClock);
}

uint32_t calendarSeconds() {
    return headless::startSeconds + static_cast<uint32_t>(headless::virtualClock / headless::UnitsPerSecond);
}

// Every poll costs virtual time and may meet a script line, so it counts as
// input: the machine's polling loops never back off into a sleep here.
bool pumpEvents() {
    headless::inputPoll();
    return true;
}

bool sleepUntil(int64_t deadline) {
    using namespace headless;
    if (deadline != UntilInput) {
        advanceTo(std::max(virtualClock, unitsAt(deadline)));
        return false;
    }
    // Blocked for input: jump to the next thing that can happen.
    if (usedUp()) endReplay();
    int64_t target = script.end > virtualClock ? script.end : virtualClock + PollCost;
    if (nextEvent < script.events.size()) target = std::min(target, script.events[nextEvent].time);
    if (heldKey != 0) target = std::min(target, nextRepeat);
    if (target <= virtualClock) target = virtualClock + PollCost;
    advanceTo(target);
    return true;
}

bool closeRequested() { return false; } // no window to close

void videoModeChanged(int16_t) {}
int64_t showFrame() { return 0; } // snaps read the framebuffer itself
void setTitleText(const char*) {}  // no window to name

bool consoleKeyWaiting() {
    headless::inputPoll();
    return !machine::keyBufferEmpty();
}

void flushConsole() {}
void showJudgedTurn(const platform::JudgedTurn&) {} // a replay lists nothing beside its snaps
void announce(const platform::Announcement&) {}    // nor speaks for the screen

} // namespace backend
