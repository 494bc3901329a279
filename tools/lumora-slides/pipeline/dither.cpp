/*
 * Maps RGB pixels to palette indices, either each to its nearest colour or with the rounding error
 * spread to its neighbours, and judges block by block which of two finished mappings stays closer
 * to the picture. Both mappers search a nearest-colour index built from `shown`. The judge's
 * answer has one byte a pixel, the form the ditherer's `where` mask takes. Indices are stored as
 * bytes, so the palette may hold at most 256 colours.
 */
#include "pipeline/dither.h"

#include <algorithm>
#include <cmath>

#include "pipeline/nearest_colour.h"

namespace {

// Full dithering where the picture is smooth and banding would show, less
// where edges and texture hide it.
std::vector<float> ditherStrength(const uint8_t* rgb, int width, int height) {
    // Strength is 1 / (1 + edge / 8): 1 on a flat area, a half at a step of 8, a quarter at 24.
    constexpr float Edge = 8.0f; // a step in brightness that halves the dithering
    std::vector<float> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    auto luma = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1), y = std::clamp(y, 0, height - 1);
        const uint8_t* p = rgb + 3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float here = luma(x, y);
            float edge = std::max({std::fabs(luma(x - 1, y) - here), std::fabs(luma(x + 1, y) - here),
                                   std::fabs(luma(x, y - 1) - here), std::fabs(luma(x, y + 1) - here)});
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 1.0f / (1.0f + edge / Edge);
        }
    return out;
}

// Serpentine Floyd-Steinberg; the diffused error is damped a little, and
// more at edges, which keeps the picture close to the original.
} // namespace

// Leaves `dither` as it was when the word is not one of the three, spelt in lower case.
bool ditherNamed(const std::string& word, Dither& dither) {
    if (word == "auto") dither = Dither::Auto;
    else if (word == "on") dither = Dither::On;
    else if (word == "off") dither = Dither::Off;
    else return false;
    return true;
}

// `indices` must already hold width * height entries, as it is written in place and not resized. A
// null `where` diffuses everywhere; a zero in it makes that pixel ignore the error it receives and
// pass none on.
void ditherToPalette(const uint8_t* rgb, int width, int height, const std::vector<std::array<float, 3>>& shown,
                     std::vector<uint8_t>& indices, const uint8_t* where) {
    constexpr float Damping = 0.875f;
    NearestColour nearest = nearestColourIndex(shown);
    std::vector<float> strength = ditherStrength(rgb, width, height);
    // Error for this row and the next, with a spare pixel at each end so that writes at x - 1 and
    // x + 1 need no bounds test.
    std::vector<float> error(static_cast<size_t>(width + 2) * 2 * 3, 0.0f);
    float* rows[2] = {error.data(), error.data() + (width + 2) * 3};
    for (int y = 0; y < height; ++y) {
        // After the swap this is the row just used up, whose old error must not be added again.
        std::fill(rows[1], rows[1] + (width + 2) * 3, 0.0f);
        bool forward = y % 2 == 0;
        int step = forward ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            int x = forward ? i : width - 1 - i;
            size_t p = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            float want[3];
            float* here = rows[0] + (x + 1) * 3;
            bool diffused = !where || where[p];
            for (int k = 0; k < 3; ++k) want[k] = std::clamp(rgb[3 * p + k] + (diffused ? here[k] : 0.0f), 0.0f, 255.0f);
            int chosen = findNearest(nearest, want, i ? indices[forward ? p - 1 : p + 1] : -1);
            float damping = diffused ? Damping * strength[p] : 0.0f;
            indices[p] = static_cast<uint8_t>(chosen);
            for (int k = 0; k < 3; ++k) {
                // The shares 7, 3, 5 and 1 add up to 16, so `damping` is the fraction passed on. A
                // channel wanting 100 and shown as 84 on a flat area gives e = 0.875: 6.125 goes
                // ahead, 2.625, 4.375 and 0.875 to the row below, 14 of the 16 in all.
                float e = (want[k] - shown[static_cast<size_t>(chosen)][k]) * damping / 16.0f;
                rows[0][(x + 1 + step) * 3 + k] += 7 * e;
                rows[1][(x + 1 - step) * 3 + k] += 3 * e;
                rows[1][(x + 1) * 3 + k] += 5 * e;
                rows[1][(x + 1 + step) * 3 + k] += e;
            }
        }
        std::swap(rows[0], rows[1]);
    }
}

void mapToNearest(const uint8_t* rgb, size_t pixels, const std::vector<std::array<float, 3>>& shown,
                  std::vector<uint8_t>& indices) {
    NearestColour nearest = nearestColourIndex(shown);
    indices.resize(pixels);
    int last = -1;
    for (size_t p = 0; p < pixels; ++p) {
        float want[3] = {float(rgb[3 * p]), float(rgb[3 * p + 1]), float(rgb[3 * p + 2])};
        indices[p] = static_cast<uint8_t>(last = findNearest(nearest, want, last));
    }
}

std::vector<uint8_t> ditherWins(const uint8_t* rgb, int width, int height,
                                const std::vector<std::array<float, 3>>& shown, const std::vector<uint8_t>& plain,
                                const std::vector<uint8_t>& dithered, int blockWidth, int blockHeight) {
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Rounded up, so a narrower last block still counts: 10 pixels in blocks of 4 make 3.
    int across = (width + blockWidth - 1) / blockWidth, down = (height + blockHeight - 1) / blockHeight;
    // Per block, the dithered mapping's error less the plain one's.
    std::vector<double> gain(static_cast<size_t>(across) * static_cast<size_t>(down), 0.0);
    for (const std::vector<uint8_t>* mapping : {&plain, &dithered}) {
        double sign = mapping == &plain ? -1.0 : 1.0;
        std::vector<float> error(pixels * 3);
        for (size_t p = 0; p < pixels; ++p)
            for (int k = 0; k < 3; ++k) error[3 * p + k] = shown[(*mapping)[p]][k] - float(rgb[3 * p + k]);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                size_t p = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                double sum = 0;
                for (int k = 0; k < 3; ++k) {
                    // A 3 by 3 binomial blur, the edges clamped.
                    float blurred = 0;
                    // The weights add up to 1, and the blur shows the error that remains when
                    // neighbours blend. Errors alternating between +8 and -8 like a chessboard
                    // blur to 0 and cost 64 a channel, while an even error of 6 costs 36 + 36 =
                    // 72, so the dithered pattern can win.
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
                            float weight = float((2 - std::abs(dx)) * (2 - std::abs(dy))) / 16.0f;
                            blurred += weight * error[3 * (static_cast<size_t>(sy) * static_cast<size_t>(width) +
                                                           static_cast<size_t>(sx)) + static_cast<size_t>(k)];
                        }
                    float own = error[3 * p + static_cast<size_t>(k)];
                    sum += double(own) * own + double(blurred) * blurred;
                }
                gain[static_cast<size_t>(y / blockHeight) * static_cast<size_t>(across) +
                     static_cast<size_t>(x / blockWidth)] += sign * sum;
            }
    }
    // Each pixel gets its block's verdict; a tie goes to the plain mapping, as the gain must be
    // below 0.
    std::vector<uint8_t> wins(pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wins[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                gain[static_cast<size_t>(y / blockHeight) * static_cast<size_t>(across) +
                     static_cast<size_t>(x / blockWidth)] < 0;
    return wins;
}
