// Keyboard input from the host into the BIOS's type-ahead buffer and the
// keyboard controller.
#pragma once

#include <cstdint>

namespace machine {

// A key goes down (its word enters the type-ahead buffer) or repeats while held.
void keyPressed(uint16_t keyWord);
void keyRepeated(uint16_t keyWord);
// A key comes up: the controller's last byte becomes the release code.
void keyReleased(uint8_t scanCode);
bool keyBufferEmpty();

void resetKeyboard(); // power-on state (resetMachine)

} // namespace machine
