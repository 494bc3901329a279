/*
 * Turns a fitted RGB picture into a slide's palette and pixel indices. makeSlideImage reduces the
 * picture to 6-bit colours and tries encode on them; if that runs out of entries, it quantises the
 * original RGB and encodes the result instead. The input must hold three bytes for each of
 * SlidePixels pixels.
 */
#include "pipeline/slide_image.h"

#include <cstring>

#include "pipeline/quantise.h"

namespace {

constexpr int Bits = 6;

// Components must be 0 to 63, giving an 18-bit key: (1, 2, 3) becomes 4096 + 128 + 3 = 4227.
uint32_t pack(const uint8_t c[3]) { return static_cast<uint32_t>(c[0]) << 12 | static_cast<uint32_t>(c[1]) << 6 | c[2]; }

// Fills the slide from one 6-bit colour per pixel; false when they are more
// than 240.
bool encode(const std::vector<uint32_t>& colours, SlideImage& slide) {
    std::memset(slide.palette, 0, sizeof slide.palette);
    // One slot for each possible key, with -1 for a colour not seen yet.
    std::vector<int16_t> entry(1 << 18, -1);
    int used = 0;
    for (size_t p = 0; p < colours.size(); ++p) {
        uint32_t c = colours[p];
        if (entry[c] < 0) {
            if (used == SlideColours) return false;
            entry[c] = static_cast<int16_t>(FirstSlideColour + used++);
            uint8_t* rgb = slide.palette + 3 * entry[c];
            rgb[0] = static_cast<uint8_t>(c >> 12), rgb[1] = static_cast<uint8_t>((c >> 6) & 63), rgb[2] = static_cast<uint8_t>(c & 63);
        }
        slide.image[p] = static_cast<uint8_t>(entry[c]);
    }
    return true;
}

} // namespace

void makeSlideImage(const std::vector<uint8_t>& rgb, SlideImage& slide, Dither dither) {
    std::vector<uint32_t> colours(SlidePixels);
    for (size_t p = 0; p < colours.size(); ++p) {
        uint8_t c[3];
        for (int k = 0; k < 3; ++k) c[k] = reduceComponent(rgb[3 * p + k], Bits);
        colours[p] = pack(c);
    }
    if (encode(colours, slide)) return;
    Quantised q;
    quantise(rgb.data(), SlideImageWidth, SlideImageHeight, SlideColours, Bits, dither, q);
    for (size_t p = 0; p < colours.size(); ++p) colours[p] = pack(q.palette[q.indices[p]].data());
    // Cannot run out, as the quantised palette has at most 240 colours. It overwrites everything
    // the failed attempt left behind.
    encode(colours, slide);
}
