// Mapping a picture to a palette with error diffusion.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// `shown`: the palette as it will be displayed, on the 0..255 scale;
// `indices` receives one palette index per pixel.
void ditherToPalette(const uint8_t* rgb, int width, int height, const std::vector<std::array<float, 3>>& shown,
                     std::vector<uint8_t>& indices);
