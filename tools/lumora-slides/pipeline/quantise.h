// Colour quantisation: a palette of at most `colours` entries for a picture,
// and the picture mapped to it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pipeline/dither.h"

struct Quantised {
    std::vector<std::array<uint8_t, 3>> palette; // components of `bits` bits
    std::vector<uint8_t> indices;                // one per pixel, into the palette
};

// The palette comes from variance-minimising box splits refined by k-means,
// then refined again on the grid of `bits`-bit values the palette stores;
// the pixels are mapped with serpentine Floyd-Steinberg dithering as
// `dither` says. Every entry is used while the picture has that many
// distinct colours at `bits` bits. `bits` is 1..8; `colours` is 1..256.
void quantise(const uint8_t* rgb, int width, int height, int colours, int bits, Dither dither, Quantised& out);

// A component of `bits` bits on the 0..255 scale (6 bits: widened as the
// screen shows it, platform/colour.h), and back to the nearest.
uint8_t expandComponent(uint8_t value, int bits);
uint8_t reduceComponent(uint8_t value, int bits);
