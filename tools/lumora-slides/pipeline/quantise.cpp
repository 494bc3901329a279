#include "pipeline/quantise.h"

#include <algorithm>
#include <cmath>

#include "pipeline/dither.h"
#include "platform/colour.h"
#include "pipeline/palette.h"

uint8_t expandComponent(uint8_t value, int bits) {
    if (bits == 6) return platform::widenComponent(value); // as the screen shows it
    unsigned top = (1u << bits) - 1;
    return static_cast<uint8_t>((value * 255u + top / 2) / top);
}

uint8_t reduceComponent(uint8_t value, int bits) {
    unsigned top = (1u << bits) - 1;
    return static_cast<uint8_t>((value * top + 127u) / 255u);
}

void quantise(const uint8_t* rgb, int width, int height, int colours, int bits, Quantised& out) {
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::array<float, 3>> palette = choosePalette(rgb, pixels, std::clamp(colours, 1, 256));
    out.palette.clear();
    std::vector<std::array<float, 3>> shown;
    for (const auto& entry : palette) {
        std::array<uint8_t, 3> reduced;
        std::array<float, 3> back;
        for (int k = 0; k < 3; ++k) {
            reduced[k] = reduceComponent(static_cast<uint8_t>(std::lround(std::clamp(entry[k], 0.0f, 255.0f))), bits);
            back[k] = expandComponent(reduced[k], bits);
        }
        out.palette.push_back(reduced);
        shown.push_back(back);
    }
    out.indices.assign(pixels, 0);
    ditherToPalette(rgb, width, height, shown, out.indices);
}
