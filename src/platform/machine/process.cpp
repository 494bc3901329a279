// Process end, the window's close request and the interrupt signals.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/machine/machine.h"
#include "platform/platform.h"

namespace machine {
void resetVideo();
void resetKeyboard();
void resetMouse();
} // namespace machine

namespace {

void (*closeHandler)() = nullptr;
volatile std::sig_atomic_t pendingSignal = 0;
bool exiting = false;

// Does no more than store the number, as little else is allowed in a signal handler;
// exitOnPendingSignal acts on it later.
void onSignal(int number) { pendingSignal = number; }

struct PowerOn {
    PowerOn() {
        machine::resetMachine();
        // The flags stay 0, without SA_RESTART, so a signal can break off a blocking sleep instead
        // of letting it resume.
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }
};
PowerOn powerOn;

} // namespace

namespace machine {

void resetMachine() {
    resetVideo();
    resetKeyboard();
    resetMouse();
    refuseAllocation(0);
}

void exitOnPendingSignal() {
    // SIGINT is 2, so it ends with status 130.
    if (pendingSignal != 0 && !exiting) platform::exitProcess(128 + pendingSignal);
}

void requestClose() {
    // Without a handler the process ends here, as exitProcess does not return.
    if (closeHandler == nullptr) platform::exitProcess(0);
    void (*handler)() = closeHandler;
    closeHandler = nullptr; // once only: the quit it starts closes the window
    handler();
}

} // namespace machine

namespace platform {

void setCloseHandler(void (*handler)()) { closeHandler = handler; }

void exitProcess(int status) {
    // Set before the shutdown, so that a pending signal noticed during it cannot start a second
    // exit.
    exiting = true;
    std::fflush(stdout);
    backend::shutdown();
    std::exit(status);
}

} // namespace platform
