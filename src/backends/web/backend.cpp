// The browser backend's entry points for the machine. The program runs on
// the page's one thread: each sleep awaits the next input or its deadline
// (see sleep.h), and the page's events come in meanwhile.
#include <emscripten.h>

#include <algorithm>

#include "platform/backend.h"
#include "backends/web/input.h"
#include "backends/web/picture.h"
#include "backends/web/sleep.h"
#include "machine/clock.h"
#include "platform/platform.h"

EM_JS(void, showGraphics, (int graphics), {
    const canvas = Module.canvas || document.getElementById('screen');
    // The game draws its own arrow over the picture.
    if (canvas) canvas.style.cursor = graphics ? "none" : "";
    // The page shows the picture or, in text mode, the console in its place.
    if (Module.lumoraVideoMode) Module.lumoraVideoMode(graphics !== 0);
});

EM_JS(void, setPageTitle, (const char* title), {
    document.title = UTF8ToString(title);
});

namespace {

// Input came since `before`: the page's events arrive only while the program sleeps.
bool inputSince(uint32_t before) { return web::inputSerial() != before; }

} // namespace

namespace backend {

// A mouse (or a touch screen) is always there; the page's input comes in from now on.
void startUp() { web::listenToPage(); }

void shutdown() {
    showFrame();
    web::stopListening();
}

int64_t monotonicNanoseconds() { return static_cast<int64_t>(emscripten_get_now() * 1e6); }

int64_t timeOfDayNanoseconds() { return machine::hostTimeOfDay(); }

uint32_t calendarSeconds() { return machine::hostCalendarSeconds(); }

bool pumpEvents() {
    uint32_t before = web::inputSerial();
    web::applyDueInput();
    return inputSince(before);
}

// A page has no signals to wake for: only input, the deadline, or a tap's
// press that falls due.
bool sleepUntil(int64_t deadline) {
    uint32_t before = web::inputSerial();
    if (int64_t due = web::inputDueAt(); due > 0) deadline = std::min(deadline, due);
    if (deadline == UntilInput) {
        web::sleepUntilWoken(-1);
    } else {
        // Even a deadline already past yields to the page for a moment.
        int64_t left = std::max<int64_t>(deadline - monotonicNanoseconds(), 0);
        web::sleepUntilWoken(static_cast<double>(left) / 1e6);
    }
    web::applyDueInput();
    return inputSince(before);
}

bool closeRequested() { return false; } // the page ends with its tab

void videoModeChanged(int16_t mode) { showGraphics(mode == platform::GraphicsMode); }

int64_t showFrame() {
    web::presentIfChanged();
    return 0;
}

void setTitleText(const char* text) { setPageTitle(text); }

// The console is the page: a key typed there while it shows.
bool consoleKeyWaiting() {
    if (web::takeConsoleKey()) return true;
    showFrame();
    sleepUntil(machine::nextTickEdge());
    return web::takeConsoleKey();
}

void flushConsole() { web::dropConsoleKeys(); }

} // namespace backend
