// The video BIOS and the DAC, as a backend reads them to show the picture
// (the framebuffer itself is platform::framebuffer()).
#pragma once

#include <cstdint>

namespace machine {

const uint8_t* dacRegisters();  // 768 bytes, 6-bit red, green, blue per register
uint32_t dacVersion();          // changes whenever a register is written
bool displayRefreshOn();        // false while the display is blanked
uint32_t displayVersion();      // changes on mode sets and refresh switches

void resetVideo(); // power-on state (resetMachine)

} // namespace machine
