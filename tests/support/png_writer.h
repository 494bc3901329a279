// PNG files made to measure for the tests, written by libspng, with the
// chunks that say how a picture's colours and orientation are meant, and
// the pixels in rows or in Adam7's seven passes.
#pragma once

#include <cstdint>
#include <vector>

struct PngChunks {
    std::vector<uint8_t> icc, exif; // iCCP's profile, eXIf's block; none when empty
    uint32_t physX = 0, physY = 0;  // pHYs when physX is not 0
    double gamma = 0;               // gAMA when above 0
    const double* chromaticities = nullptr; // cHRM: white, red, green and blue x and y
    bool srgb = false;
    bool interlaced = false; // Adam7
};

// A PNG of `channels` 8-bit channels (3: RGB, 4: RGBA), the pixels row by row.
std::vector<uint8_t> pngFile(int width, int height, int channels, const std::vector<uint8_t>& pixels,
                             const PngChunks& chunks = {});
