#include "machine/waits.h"

#include <algorithm>

#include "machine/clock.h"
#include "machine/mouse.h"
#include "machine/process.h"
#include "machine/quick_click.h"
#include "platform/backend.h"

namespace {

// A loop that polls this often in a row without finding anything is waiting.
constexpr int EmptyPollsBeforeSleep = 8;

int emptyPolls = 0;
bool closeDelivered = false;

// Lets quick clicks' held-back releases go when due; true when any went.
bool releaseDueClicks() { return machine::letHeldReleasesGo(backend::monotonicNanoseconds()); }

// The earlier of `deadline` and the moments a held-back frame or release is due.
int64_t soonestOf(int64_t deadline, int64_t frameHeldFor) {
    int64_t now = backend::monotonicNanoseconds();
    if (frameHeldFor > 0) deadline = std::min(deadline, now + frameHeldFor);
    if (int64_t due = machine::heldReleaseDueIn(now); due > 0) deadline = std::min(deadline, now + due);
    return deadline;
}

// Shows a changed frame, then sleeps until input or `deadline`. True when input came.
bool showAndSleep(int64_t deadline) {
    int64_t heldFor = backend::showFrame();
    if (releaseDueClicks()) return true;
    machine::exitOnPendingSignal(); // one that came meanwhile ends the program now, not after the sleep
    bool got = backend::sleepUntil(soonestOf(deadline, heldFor));
    return releaseDueClicks() || got;
}

// Closing the window quits from a point where the program may stop.
void deliverClose() {
    if (closeDelivered || !backend::closeRequested()) return;
    closeDelivered = true;
    machine::requestClose();
}

void afterWaiting() {
    deliverClose();
    machine::exitOnPendingSignal();
}

} // namespace

namespace machine {

void pollHost() {
    bool got = false;
    if (emptyPolls >= EmptyPollsBeforeSleep) {
        got = showAndSleep(clockReadSinceLastAsked() ? nextTickEdge() : backend::UntilInput);
    } else {
        got = releaseDueClicks();
        got = backend::pumpEvents() || got;
        backend::showFrame();
    }
    // While mouse input is held back for the program, it needs a few more polls.
    emptyPolls = got || mouseInputWaiting() ? 0 : emptyPolls + 1;
    afterWaiting();
}

void waitForHostInput() {
    emptyPolls = 0;
    showAndSleep(backend::UntilInput);
    afterWaiting();
}

void sleepUntilTickEdge() {
    emptyPolls = 0;
    showAndSleep(nextTickEdge());
    afterWaiting();
}

void resetWaits() {
    emptyPolls = 0;
    closeDelivered = false;
}

} // namespace machine
