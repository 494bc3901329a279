// Palette PNG files, for the replay's snaps and lumora-slides' exported
// pictures: eight bits per pixel and a 256-entry palette, written by libspng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The shape of a pixel, for viewers that honour it (a pHYs chunk): `across`
// pixels span as much as `down` pixels do. Zero for either leaves the pixels
// square and the chunk out.
struct PngPixelShape {
    uint32_t across = 0;
    uint32_t down = 0;
};

// `palette` holds 256 entries of red, green, blue on the 0..255 scale.
std::vector<uint8_t> palettePng(int width, int height, const uint8_t* pixels, const uint8_t* palette,
                                PngPixelShape shape = {});
bool writePalettePng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette, PngPixelShape shape = {});
