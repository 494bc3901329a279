// Process end, the window's close request and the interrupt signals.
//
// Every signal that ends a program from outside (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGUSR1 and the rest) is only recorded by the handler; every
// wait of the machine acts on it at once (exitOnPendingSignal), so the
// program leaves through exitProcess: terminal restored, window closed,
// status 128 + signal. A second signal before that point ends the process
// from the handler itself, with the terminal put back as it was at start.
// SIGPIPE is ignored. Ctrl+Z (SIGTSTP) gives the terminal back as it was at
// start while the program is stopped, and takes up its mode again (the
// closing text's raw key wait) when it goes on.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <termios.h>
#include <unistd.h>

#include "machine/process.h"

#include "machine/clock.h"
#include "machine/frame.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "machine/mouse.h"
#include "machine/video.h"
#include "machine/waits.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "shared/ending_signals.h"

namespace {

void (*closeHandler)() = nullptr;
volatile std::sig_atomic_t pendingSignal = 0;
bool exiting = false;
termios startTerminal = {};
bool haveStartTerminal = false;
int wake[2] = {-1, -1}; // a signal writes a byte, so a sleep on it ends

// Only async-signal-safe calls here.
void onSignal(int number) {
    if (pendingSignal != 0) {
        if (haveStartTerminal) tcsetattr(STDIN_FILENO, TCSANOW, &startTerminal);
        _exit(128 + number);
    }
    pendingSignal = number;
    if (wake[1] >= 0) {
        int saved = errno;
        ssize_t written = write(wake[1], "", 1);
        (void)written; // a full pipe already wakes
        errno = saved;
    }
}

// Stops as SIGTSTP would, with the terminal as the shell expects it, and on
// going on (fg) puts back the mode the program had. Only async-signal-safe
// calls here.
void onStop(int) {
    int saved = errno;
    termios current = {};
    bool restore = haveStartTerminal && tcgetattr(STDIN_FILENO, &current) == 0;
    if (restore) tcsetattr(STDIN_FILENO, TCSANOW, &startTerminal);
    struct sigaction stop = {}, mine = {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &mine);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(SIGTSTP); // stopped here until SIGCONT
    sigaction(SIGTSTP, &mine, nullptr);
    if (restore) tcsetattr(STDIN_FILENO, TCSANOW, &current);
    errno = saved;
}

// A standard descriptor the caller left closed (`lumora QUIZ.LUM >&-`) would
// go to the next file opened, the X connection say, and the program's own
// output into it: each one closed is given /dev/null instead.
void fillClosedStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
}

} // namespace

namespace machine {

void resetMachine() {
    resetVideo();
    resetKeyboard();
    resetMouse();
    refuseAllocation(0);
    resetClock();
    resetWaits();
    forgetFrameShown();
    closeHandler = nullptr;
}

void exitOnPendingSignal() {
    if (pendingSignal != 0 && !exiting) platform::exitProcess(128 + pendingSignal);
}

int signalWakeDescriptor() { return wake[0]; }

void requestClose() {
    if (closeHandler == nullptr) platform::exitProcess(0);
    void (*handler)() = closeHandler;
    closeHandler = nullptr; // once only: the quit it starts closes the window
    handler();
}

} // namespace machine

namespace platform {

void startUp() {
    fillClosedStandardDescriptors();
    machine::resetMachine();
    haveStartTerminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &startTerminal) == 0;
    if (wake[0] < 0 && pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) wake[0] = wake[1] = -1;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // No restart: a read, sleep or poll that the signal interrupts returns
    // early and its wait acts on the signal at once. (Should the signal land
    // on another thread, the byte it writes still ends a sleep: every sleep
    // waits on the wake descriptor or lasts a tenth of a second at most.)
    // Every signal that ends the program by default from a terminal or a
    // session: the terminal must come back from the closing text's raw mode.
    for (int number : shared::EndingSignals) sigaction(number, &action, nullptr);
    action.sa_handler = onStop;
    sigaction(SIGTSTP, &action, nullptr);
    // Output into a closed pipe is lost; the program plays on and leaves as
    // usual, terminal restored.
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
    backend::startUp();
}

void setCloseHandler(void (*handler)()) { closeHandler = handler; }

void exitProcess(int status) {
    exiting = true;
    std::fflush(stdout);
    backend::shutdown();
    std::exit(status);
}

} // namespace platform
