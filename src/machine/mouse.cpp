// The mouse driver: position within its limits, buttons, press and release
// counts, motion counters. In the graphics mode x runs 0..639, y 0..199.
#include <algorithm>

#include "machine/mouse.h"

#include "machine/waits.h"
#include "platform/platform.h"

namespace {

struct ButtonRecord {
    int16_t count;
    int16_t x;
    int16_t y;
};

struct Driver {
    bool present;
    int16_t x, y;
    int16_t minX, maxX, minY, maxY;
    int16_t buttons;
    int32_t motionX, motionY;
    ButtonRecord presses[3], releases[3];
    int16_t speedX, speedY, threshold;
    int16_t page;
};

Driver driver = {};
bool present = true;

// Host input in the order it came, held back so that a polling program sees
// it in that order. A real mouse reports a movement long before the press that
// follows it, and the program polls many times in between; a host may deliver
// both at once. So a button change that comes behind a movement waits until
// the program has read that movement in the motion counters and then read the
// position, and later input waits until the change has been read twice. A
// program that reads only the position gets the change after a few reads.
struct HostInput {
    bool isButtons;
    int32_t x, y;
    int16_t buttons;
};
constexpr int QueueSlots = 64;
constexpr int PositionReadsWithoutCounters = 8;
constexpr int ReadsOfAChange = 2;

enum class Movement { Seen, Unread, CountersRead };

HostInput queue[QueueSlots];
int queued = 0;
Movement movement = Movement::Seen;
int positionReads = 0; // since the last unread movement
int changeReads = ReadsOfAChange;

void defaults() {
    Driver fresh = {};
    fresh.present = present;
    fresh.x = 320;
    fresh.y = 100;
    fresh.minX = 0;
    fresh.maxX = 639;
    fresh.minY = 0;
    fresh.maxY = 199;
    fresh.speedX = 8;
    fresh.speedY = 16;
    fresh.threshold = 64;
    driver = fresh;
    queued = 0;
    movement = Movement::Seen;
    positionReads = 0;
    changeReads = ReadsOfAChange;
}

int16_t clampTo(int32_t value, int16_t minimum, int16_t maximum) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, minimum, maximum));
}

int16_t saturate(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767)); }

void readButtonRecord(ButtonRecord* records, int16_t button, int16_t* buttons, int16_t* count, int16_t* x,
                      int16_t* y) {
    *buttons = driver.buttons;
    if (button < 0 || button > 2) {
        *count = *x = *y = 0;
        return;
    }
    *count = records[button].count;
    *x = records[button].x;
    *y = records[button].y;
    records[button].count = 0;
}

void applyMove(int32_t x, int32_t y) {
    if (x == driver.x && y == driver.y) return;
    driver.motionX += x - driver.x;
    driver.motionY += y - driver.y;
    driver.x = clampTo(x, driver.minX, driver.maxX);
    driver.y = clampTo(y, driver.minY, driver.maxY);
    movement = Movement::Unread;
    positionReads = 0;
}

void applyButtons(int16_t buttons) {
    buttons = static_cast<int16_t>(buttons & 7);
    if (buttons == driver.buttons) return;
    for (int b = 0; b < 3; ++b) {
        bool was = (driver.buttons >> b) & 1;
        bool is = (buttons >> b) & 1;
        ButtonRecord* record = nullptr;
        if (is && !was) record = &driver.presses[b];
        if (!is && was) record = &driver.releases[b];
        if (record) {
            if (record->count < 32767) ++record->count;
            record->x = driver.x;
            record->y = driver.y;
        }
    }
    driver.buttons = buttons;
    changeReads = 0;
}

bool changeRead() { return changeReads >= ReadsOfAChange; }

// Shows the waiting input the program may see by now.
void releaseQueued() {
    int taken = 0;
    for (; taken < queued; ++taken) {
        const HostInput& input = queue[taken];
        if (!changeRead()) break;
        if (input.isButtons) {
            if (movement != Movement::Seen) break;
            applyButtons(input.buttons);
        } else {
            applyMove(input.x, input.y);
        }
    }
    std::copy(queue + taken, queue + queued, queue);
    queued -= taken;
}

void enqueue(const HostInput& input) {
    if (!input.isButtons && queued > 0 && !queue[queued - 1].isButtons) {
        queue[queued - 1] = input; // movements in a row: only the last place counts
    } else {
        if (queued == QueueSlots) { // a program that never reads the mouse
            if (queue[0].isButtons) applyButtons(queue[0].buttons);
            else applyMove(queue[0].x, queue[0].y);
            std::copy(queue + 1, queue + queued, queue);
            --queued;
        }
        queue[queued++] = input;
    }
    releaseQueued();
}

// The program read the button state (and with it the position).
void stateRead() {
    if (changeReads < ReadsOfAChange) ++changeReads;
    if (movement == Movement::CountersRead) movement = Movement::Seen;
    if (movement == Movement::Unread && ++positionReads >= PositionReadsWithoutCounters) movement = Movement::Seen;
    releaseQueued();
}

void countersRead() {
    if (movement == Movement::Unread) movement = Movement::CountersRead;
    releaseQueued();
}

// A reset keeps what the hand holds now, and nothing still waiting.
int16_t buttonsHeldNow() {
    int16_t buttons = driver.buttons;
    for (int i = 0; i < queued; ++i)
        if (queue[i].isButtons) buttons = queue[i].buttons;
    return buttons;
}

} // namespace

namespace machine {

void setMousePresent(bool isPresent) {
    present = isPresent;
    driver.present = isPresent;
}

void mouseMovedTo(int32_t x, int32_t y) {
    if (!driver.present) return;
    enqueue({false, x, y, 0});
}

void mouseButtonsChanged(int16_t buttons) {
    if (!driver.present) return;
    enqueue({true, 0, 0, buttons});
}

bool mouseInputWaiting() { return queued > 0; }

void resetMouse() { defaults(); }

} // namespace machine

namespace platform {

int16_t mouseDriverReset(int16_t* buttonCount) {
    int16_t buttons = buttonsHeldNow();
    defaults();
    driver.buttons = present ? buttons : 0; // the hand may still hold a button
    *buttonCount = present ? 2 : 0;
    return present ? -1 : 0;
}

void mouseDriverShowPointer() {}
void mouseDriverHidePointer() {}

void mouseDriverGetState(int16_t* buttons, int16_t* x, int16_t* y) {
    machine::pollHost();
    *buttons = driver.buttons;
    *x = driver.x;
    *y = driver.y;
    stateRead();
}

void mouseDriverSetPosition(int16_t x, int16_t y) {
    if (!driver.present) return;
    driver.x = clampTo(x, driver.minX, driver.maxX);
    driver.y = clampTo(y, driver.minY, driver.maxY);
}

void mouseDriverGetPressInfo(int16_t button, int16_t* buttons, int16_t* count, int16_t* x, int16_t* y) {
    readButtonRecord(driver.presses, button, buttons, count, x, y);
}

void mouseDriverGetReleaseInfo(int16_t button, int16_t* buttons, int16_t* count, int16_t* x, int16_t* y) {
    readButtonRecord(driver.releases, button, buttons, count, x, y);
}

// The driver swaps limits given the wrong way round.
void mouseDriverSetHorizontalRange(int16_t minimum, int16_t maximum) {
    driver.minX = std::min(minimum, maximum);
    driver.maxX = std::max(minimum, maximum);
    driver.x = clampTo(driver.x, driver.minX, driver.maxX);
}

void mouseDriverSetVerticalRange(int16_t minimum, int16_t maximum) {
    driver.minY = std::min(minimum, maximum);
    driver.maxY = std::max(minimum, maximum);
    driver.y = clampTo(driver.y, driver.minY, driver.maxY);
}

// The driver's own pointer is never shown here, so its shapes are only kept by
// a real driver; nothing needs them.
void mouseDriverSetGraphicsPointer(const uint16_t*, int16_t, int16_t) {}
void mouseDriverSetTextPointer(int16_t, int16_t, int16_t) {}

void mouseDriverReadMotion(int16_t* mickeysX, int16_t* mickeysY) {
    machine::pollHost();
    *mickeysX = saturate(driver.motionX);
    *mickeysY = saturate(driver.motionY);
    driver.motionX = driver.motionY = 0;
    countersRead();
}

void mouseDriverSetSpeed(int16_t speedX, int16_t speedY, int16_t threshold) {
    driver.speedX = speedX;
    driver.speedY = speedY;
    driver.threshold = threshold;
}

void mouseDriverGetSpeed(int16_t* speedX, int16_t* speedY, int16_t* threshold) {
    *speedX = driver.speedX;
    *speedY = driver.speedY;
    *threshold = driver.threshold;
}

void mouseDriverSetPage(int16_t page) { driver.page = page; }
int16_t mouseDriverGetPage() { return driver.page; }

void mouseDriverSoftwareReset() {
    int16_t buttons = buttonsHeldNow();
    defaults();
    driver.buttons = buttons;
}

} // namespace platform
