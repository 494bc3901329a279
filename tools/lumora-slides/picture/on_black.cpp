/*
 * Turns pixels of one to four channels into RGB, each colour scaled by its alpha, as black adds
 * nothing to it.
 */
#include "picture/on_black.h"

void pixelsOnBlack(const uint8_t* pixels, int channels, size_t count, uint8_t* rgb) {
    // Alpha is the last channel of an even count; below three channels the one grey value fills
    // red, green and blue.
    bool alpha = channels == 2 || channels == 4, grey = channels < 3;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * static_cast<size_t>(channels);
        unsigned a = alpha ? p[channels - 1] : 255;
        for (size_t c = 0; c < 3; ++c) {
            unsigned value = p[grey ? 0 : c];
            // Most pixels are opaque: they keep their colour without a division.
            rgb[3 * i + c] = static_cast<uint8_t>(a == 255 ? value : (value * a + 127) / 255);
        }
    }
}
