// The browser backend's entry points for the machine. The program runs on
// the page's one thread: each wait puts the picture on the canvas if it
// changed and then sleeps until the next input or the next tick edge (see
// sleep.h). A polling loop that keeps finding nothing sleeps the same way.
#include <emscripten.h>

#include <algorithm>

#include "platform/backend.h"
#include "platform/machine/mouse.h"
#include "platform/machine/window_title.h"
#include "platform/platform.h"
#include "platform/web/clock.h"
#include "platform/web/input.h"
#include "platform/web/picture.h"
#include "platform/web/sleep.h"

namespace {

constexpr int EmptyPollsBeforeSleep = 8;
constexpr double LongestSleep = 1000; // milliseconds; the wait then looks again

int emptyPolls = 0;

} // namespace

EM_JS(void, showGraphics, (int graphics), {
    const canvas = Module.canvas || document.getElementById('screen');
    // The game draws its own arrow over the picture.
    if (canvas) canvas.style.cursor = graphics ? "none" : "";
});

EM_JS(void, setPageTitle, (const char* title), {
    document.title = UTF8ToString(title);
});

namespace {

// Presents what changed, then sleeps until input, `limit` or the moment
// held-back input is due. True when input came meanwhile.
bool presentAndSleep(double limit) {
    uint32_t before = web::inputSerial();
    web::presentIfChanged();
    if (double due = web::inputDueIn(); due > 0) limit = std::min(limit, due);
    web::sleepUntilWoken(limit);
    web::applyDueInput();
    return web::inputSerial() != before;
}

} // namespace

namespace backend {

// A mouse (or a touch screen) is always there; the page's input comes in from now on.
void startUp() { web::listenToPage(); }

void videoModeChanged(int16_t mode) {
    showGraphics(mode == platform::GraphicsMode);
}

void pollInput() {
    bool got = false;
    if (emptyPolls >= EmptyPollsBeforeSleep) {
        got = presentAndSleep(web::millisecondsToNextTick());
    } else {
        uint32_t before = web::inputSerial();
        web::applyDueInput();
        got = web::inputSerial() != before;
    }
    emptyPolls = got || machine::mouseInputWaiting() ? 0 : emptyPolls + 1;
}

void waitForInput() {
    emptyPolls = 0;
    presentAndSleep(LongestSleep);
}

void waitForTickChange(uint32_t) {
    emptyPolls = 0;
    presentAndSleep(web::millisecondsToNextTick());
}

// The console is the page: a key typed there while it shows.
bool consoleKeyWaiting() {
    if (web::takeConsoleKey()) return true;
    presentAndSleep(web::millisecondsToNextTick());
    return web::takeConsoleKey();
}

void flushConsole() { web::dropConsoleKeys(); }

void shutdown() {
    web::presentIfChanged();
    web::stopListening();
}

} // namespace backend

namespace platform {

void setWindowTitle(const char* quizTitle) { setPageTitle(machine::windowTitleFor(quizTitle).c_str()); }

} // namespace platform
