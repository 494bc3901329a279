// Decoded pixels in the picture's colours: transparent parts lie on black.
#pragma once

#include <cstddef>
#include <cstdint>

// Fills `count` RGB pixels of `rgb` from `channels` bytes a pixel of
// `pixels` (grey, grey and alpha, RGB or RGBA, not premultiplied).
void pixelsOnBlack(const uint8_t* pixels, int channels, size_t count, uint8_t* rgb);
