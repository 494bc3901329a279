// Writes the framebuffer as an 8-bit indexed PNG with the DAC as its palette.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

bool writeSnap(const std::string& path, const uint8_t* pixels, const uint8_t* dac);

} // namespace headless
