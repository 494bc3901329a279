// The console side of the window program: the closing text's key wait on the
// terminal, in raw mode so any key counts and nothing is echoed, and the
// terminal put back as it was on the way out.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "backends/sdl/terminal.h"

#include "platform/backend.h"

namespace {

constexpr int PollMilliseconds = 50; // short, so a signal is acted on at once

bool rawMode = false;
termios saved = {};

void enterRawMode() {
    if (rawMode || tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO); // Ctrl+C still interrupts
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) rawMode = true;
}

} // namespace

namespace sdlwindow {

void restoreTerminal() {
    if (!rawMode) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    rawMode = false;
}

} // namespace sdlwindow

namespace backend {

// Nobody can answer a pipe or a file: the wait is over at once.
bool consoleKeyWaiting() {
    if (!isatty(STDIN_FILENO)) return true;
    enterRawMode();
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, PollMilliseconds) > 0 && (input.revents & POLLIN);
}

void flushConsole() {
    if (isatty(STDIN_FILENO)) tcflush(STDIN_FILENO, TCIFLUSH);
}

} // namespace backend
