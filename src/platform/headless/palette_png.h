// Palette PNG files: eight bits per pixel, a 256-entry palette, no
// compression (stored deflate blocks), so no compression library is needed.
#pragma once

#include <cstdint>
#include <string>

// `palette` holds 256 entries of red, green, blue on the 0..255 scale.
bool writePalettePng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette);
