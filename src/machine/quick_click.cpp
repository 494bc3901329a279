/*
 * Keeps the mask of buttons that the mouse driver is told are down, in which a button let go early
 * stays down until its press is 55 ms old. An early release changes nothing but its bit in
 * heldBack. The caller asks heldReleaseDueIn how long it may sleep, then calls letHeldReleasesGo,
 * which drops the due bits and reports the new mask.
 */
#include "machine/quick_click.h"

#include <algorithm>

#include "machine/mouse.h"

namespace {

constexpr int64_t ShortestClick = 55000000; // about one clock tick

int16_t buttons = 0;
int64_t pressedAt[3] = {};
int16_t heldBack = 0;

int indexOf(int16_t bit) { return bit == 1 ? 0 : bit == 2 ? 1 : 2; }

bool heldLongEnough(int16_t bit, int64_t now) { return now - pressedAt[indexOf(bit)] >= ShortestClick; }

} // namespace

namespace machine {

void hostButtonPressed(int16_t bit, int64_t now) {
    buttons = static_cast<int16_t>(buttons | bit);
    pressedAt[indexOf(bit)] = now;
    // A new press cancels the release still held from the last one, which would otherwise lift a
    // button that is down again.
    heldBack = static_cast<int16_t>(heldBack & ~bit);
    mouseButtonsChanged(buttons);
}

void hostButtonReleased(int16_t bit, int64_t now) {
    if ((buttons & bit) == 0) return;
    if (!heldLongEnough(bit, now)) {
        heldBack = static_cast<int16_t>(heldBack | bit);
        return;
    }
    buttons = static_cast<int16_t>(buttons & ~bit);
    mouseButtonsChanged(buttons);
}

int64_t heldReleaseDueIn(int64_t now) {
    int64_t due = 0;
    for (int16_t bit = 1; bit <= 4; bit = static_cast<int16_t>(bit << 1)) {
        if ((heldBack & bit) == 0) continue;
        // At least 1, since 0 means nothing is held: a release 5 ns overdue gives 1, not -5.
        int64_t left = std::max<int64_t>(pressedAt[indexOf(bit)] + ShortestClick - now, 1);
        due = due == 0 ? left : std::min(due, left);
    }
    return due;
}

bool letHeldReleasesGo(int64_t now) {
    int16_t due = 0;
    for (int16_t bit = 1; bit <= 4; bit = static_cast<int16_t>(bit << 1))
        if ((heldBack & bit) && heldLongEnough(bit, now)) due = static_cast<int16_t>(due | bit);
    if (due == 0) return false;
    heldBack = static_cast<int16_t>(heldBack & ~due);
    buttons = static_cast<int16_t>(buttons & ~due);
    mouseButtonsChanged(buttons);
    return true;
}

} // namespace machine
