// A fitted picture as a slide holds it: 6-bit palette entries 16 to 255 and
// image pixels that use only those. Entries are numbered in the order their
// colours first appear, row by row, so the same picture always gives the same
// bytes; unused entries and entries 0 to 15 are zero.
#pragma once

#include <cstdint>
#include <vector>

#include "data/quiz_format.h"
#include "pipeline/dither.h"

constexpr int SlidePixels = SlideImageWidth * SlideImageHeight;

struct SlideImage {
    uint8_t palette[PaletteBytes];
    uint8_t image[SlidePixels];
};

// A picture of at most 240 colours (at 6 bits) is kept exactly; any other is
// quantised to 240, dithered as `dither` says.
void makeSlideImage(const std::vector<uint8_t>& rgb, SlideImage& slide, Dither dither = Dither::Auto);
