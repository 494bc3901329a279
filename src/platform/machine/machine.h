// The emulated PC hardware shared by both backends: framebuffer, DAC, character
// sets, keyboard buffer, mouse driver, files, memory. A backend feeds it host
// input through these functions and reads the picture from it; what the
// machine asks of a backend in return is platform/backend.h.
#pragma once

#include <cstdint>

namespace machine {

// ---- What a backend reads to show the picture --------------------------------
const uint8_t* dacRegisters();  // 768 bytes, 6-bit red, green, blue per register
uint32_t dacVersion();          // changes whenever a register is written
bool displayRefreshOn();        // false while the display is blanked
uint32_t displayVersion();      // changes on mode sets and refresh switches

// ---- Keyboard input from the host --------------------------------------------
// A key goes down (its word enters the type-ahead buffer) or repeats while held.
void keyPressed(uint16_t keyWord);
void keyRepeated(uint16_t keyWord);
// A key comes up: the controller's last byte becomes the release code.
void keyReleased(uint8_t scanCode);
bool keyBufferEmpty();

// ---- Mouse input from the host (driver units) ----------------------------------
void setMousePresent(bool present);
void mouseMovedTo(int32_t x, int32_t y);  // kept within the driver's limits
void mouseButtonsChanged(int16_t buttons); // bit 0 left, bit 1 right, bit 2 middle
// Input reaches the program in the order it came: a press or release behind a
// movement is shown once the program has read that movement. True while some
// is still held back, so a backend keeps polling rather than sleeping.
bool mouseInputWaiting();
int16_t mouseX();
int16_t mouseY();

// ---- Test and replay controls ---------------------------------------------------
// Refuses the allocation with this 1-based number (0: refuse none).
void refuseAllocation(uint32_t number);
// Puts the whole machine back to its power-on state.
void resetMachine();
// Ends the process with 128 + signal if SIGINT or SIGTERM arrived; backends
// call it wherever they sleep.
void exitOnPendingSignal();
// The user closed the window: the program quits as ESC would, once.
void requestClose();

// ---- Between the machine's own parts ----------------------------------------------
void resetVideo();    // video.cpp
void resetKeyboard(); // keyboard.cpp
void resetMouse();    // mouse.cpp
void clearConsole();  // console.cpp: a terminal is cleared for the text mode

} // namespace machine
