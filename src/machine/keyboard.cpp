// Keyboard BIOS and controller: a type-ahead buffer of 15 key words, as the
// BIOS keeps it, and the last byte the keyboard sent to the controller.
#include "machine/keyboard.h"

#include "machine/process.h"
#include "machine/waits.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

constexpr int BufferSlots = 16; // one slot stays free, so 15 keys fit
uint16_t buffer[BufferSlots];
int head = 0;
int tail = 0;
uint8_t controllerByte = 0x80; // nothing pressed since power-on

void enqueue(uint16_t keyWord) {
    int next = (tail + 1) % BufferSlots;
    if (next == head) return; // full: the BIOS drops the key
    buffer[tail] = keyWord;
    tail = next;
}

} // namespace

namespace machine {

void keyPressed(uint16_t keyWord) {
    controllerByte = static_cast<uint8_t>((keyWord >> 8) & 0x7F);
    enqueue(keyWord);
}

void keyRepeated(uint16_t keyWord) {
    controllerByte = static_cast<uint8_t>((keyWord >> 8) & 0x7F);
    enqueue(keyWord);
}

void keyReleased(uint8_t scanCode) { controllerByte = static_cast<uint8_t>(scanCode | 0x80); }

bool keyBufferEmpty() { return head == tail; }

void resetKeyboard() {
    head = tail = 0;
    controllerByte = 0x80;
}

} // namespace machine

namespace platform {

uint16_t keyboardRead() {
    while (machine::keyBufferEmpty()) machine::waitForHostInput();
    uint16_t keyWord = buffer[head];
    head = (head + 1) % BufferSlots;
    return keyWord;
}

uint16_t keyboardPeek() {
    machine::pollHost();
    return machine::keyBufferEmpty() ? 0 : buffer[head];
}

uint8_t keyboardControllerData() {
    machine::pollHost();
    return controllerByte;
}

void keyboardFlush() {
    head = tail = 0;
    backend::flushConsole();
}

bool consoleKeyWaiting() {
    bool waiting = backend::consoleKeyWaiting();
    machine::exitOnPendingSignal();
    return waiting;
}

} // namespace platform
