// TIFF files made to measure for the tests: every layout and compression the
// reader takes, written by libtiff; and a way to damage one.
#pragma once

#include <cstdint>
#include <vector>

struct TiffShape {
    uint32_t width = 1, height = 1;
    bool bigEndian = false;
    uint16_t photometric = 2; // 0 WhiteIsZero, 1 BlackIsZero, 2 RGB, 3 palette, or any other
    uint16_t samples = 3, bits = 8;
    uint16_t compression = 1; // 1 none, 5 LZW, 8 and 32946 Deflate, 32773 PackBits; others written raw
    uint16_t predictor = 1;   // 2: horizontal differencing, written with LZW and Deflate
    uint16_t extra = 0;       // the ExtraSamples tag's value when not 0 (1 associated, 2 unassociated alpha)
    bool planar = false;
    uint32_t rowsPerStrip = 8;
    uint32_t tileWidth = 0, tileLength = 0; // tiles instead of strips when not 0
    uint16_t orientation = 0;               // the tag written when not 0
    uint16_t sampleFormat = 0;              // the tag written when not 0
    bool reversedBits = false;              // bits stored least significant first (fill order 2)
    std::vector<uint16_t> colourMap;        // the palette's reds, then greens, then blues
    std::vector<uint8_t> iccProfile;        // an embedded colour profile when not empty
};

// A TIFF of one image from its samples: width * height * samples values, row
// by row, the samples of each pixel together, each below 1 << bits. Strip or
// tile data come first, from byte 8, then the directory.
std::vector<uint8_t> makeTiff(const TiffShape& shape, const std::vector<uint16_t>& samples);

// Sets a tag whose one value lies in its directory entry (SHORT or LONG) to
// `value`, to damage a file as a test needs (libtiff writes only sound
// ones); false when the file lacks it.
bool setTiffTag(std::vector<uint8_t>& file, uint16_t tag, uint32_t value);
