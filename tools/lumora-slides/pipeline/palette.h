// A palette for a picture: variance-minimising box splits of its distinct
// colours, refined by k-means.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// At most `colours` entries, on the 0..255 scale.
std::vector<std::array<float, 3>> choosePalette(const uint8_t* rgb, size_t pixels, int colours);
