// Colour quantisation: a palette of at most `colours` entries for a picture,
// and the picture mapped to it with error diffusion.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct Quantised {
    std::vector<std::array<uint8_t, 3>> palette; // components of `bits` bits
    std::vector<uint8_t> indices;                // one per pixel, into the palette
};

// The palette comes from variance-minimising box splits refined by k-means;
// the pixels are then mapped with serpentine Floyd-Steinberg dithering.
// `bits` (1..8) is the precision of the palette components; `colours` is
// 1..256.
void quantise(const uint8_t* rgb, int width, int height, int colours, int bits, Quantised& out);

// A component of `bits` bits on the 0..255 scale (6 bits: widened as the
// screen shows it, platform/colour.h), and back to the nearest.
uint8_t expandComponent(uint8_t value, int bits);
uint8_t reduceComponent(uint8_t value, int bits);
