// The 256-colour mode's power-on palette, as the VGA BIOS arranges it.
#pragma once

#include <cstdint>

namespace machine {

// Fills 768 bytes with the default palette, 6-bit components.
void buildDefaultPalette(uint8_t palette[768]);

} // namespace machine
