// The fit of the 320 by 200 picture to any size: each output pixel takes the
// source pixels it covers, by area. Whole source pixels stay solid colour;
// only the one output row or column where two of them meet is a mix, so the
// picture is sharp at any size and every pixel keeps its 4:3 shape.
#pragma once

#include <cstdint>

namespace sdlwindow {

struct Box {
    int x0, y0, x1, y1; // corners, both included
};

// Where the picture goes in an output of this size: the largest 4:3 rectangle
// that fits, centred, the bars round it split evenly (the odd pixel right or
// below).
struct Placement {
    int x, y, w, h;
};
Placement placePicture(int outputWidth, int outputHeight);

// Draws the part of the picture that `source` (in framebuffer pixels) covers
// into `picture`, the top-left output pixel of a `width` by `height` area with
// rows `pitch` bytes apart, and returns the output pixels it drew.
Box fitPicture(const uint8_t* framebuffer, const uint32_t colours[256], uint8_t* picture, int pitch, int width,
               int height, Box source);

} // namespace sdlwindow
