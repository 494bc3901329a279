/*
 * Turns a picture of any size into the slide's 160 by 100 RGB pixels. fitPicture first asks
 * takenAsSlidePixels and fitModeProblem whether the pixels can be copied as they are; otherwise it
 * gets two scales from windowScales and hands resample a region of the picture and a box of the
 * slide. The other functions tell how large a picture must be read for a mode and translate
 * between modes and their words. No state is kept between calls.
 */
#include "pipeline/fit.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image_resize.h>

#include "data/quiz_format.h"

namespace {

constexpr int Width = SlideImageWidth;
constexpr int Height = SlideImageHeight;

// Resamples the region s0..s1, t0..t1 (fractions of the picture) into a
// box of the slide, in linear light with a Mitchell filter.
void resample(const Picture& picture, float s0, float t0, float s1, float t1, int x, int y, int w, int h,
              std::vector<uint8_t>& rgb) {
    // The output stride is the whole slide's row, not the box's, so pixels outside the box keep
    // what they held.
    stbir_resize_region(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                        rgb.data() + (y * Width + x) * 3, w, h, Width * 3, STBIR_TYPE_UINT8, 3,
                        STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, STBIR_FILTER_MITCHELL,
                        STBIR_FILTER_MITCHELL, STBIR_COLORSPACE_SRGB, nullptr, s0, t0, s1, t1);
}

} // namespace

void fitPicture(const Picture& picture, FitMode mode, std::vector<uint8_t>& rgb) {
    // Sizes the buffer and makes it black; pad relies on this for its bars, since it writes only
    // the inner box.
    rgb.assign(Width * Height * 3, 0);
    // Outside raw the size is not checked here, so slidePixelShape must be set only on pictures of
    // 160 by 100.
    if (takenAsSlidePixels(picture, mode) && fitModeProblem(picture, mode).empty()) {
        rgb = picture.rgb;
        return;
    }
    double sx = 0, sy = 0;
    windowScales(picture.width, picture.height, sx, sy);
    if (mode == FitMode::Stretch || mode == FitMode::Raw) {
        resample(picture, 0, 0, 1, 1, 0, 0, Width, Height, rgb);
    } else if (mode == FitMode::Crop) {
        // The greater scale fills both ways, and the other direction loses its edges equally. For
        // 400 by 200 the scales are 0.4 and 0.6, so keepW is 0.667 and keepH is 1: the middle 267
        // columns are kept, a 4:3 part.
        double scale = std::max(sx, sy);
        float keepW = static_cast<float>(sx / scale), keepH = static_cast<float>(sy / scale);
        resample(picture, (1 - keepW) / 2, (1 - keepH) / 2, (1 + keepW) / 2, (1 + keepH) / 2, 0, 0, Width, Height, rgb);
    } else {
        double scale = std::min(sx, sy);
        int w = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, Width);
        // Dividing by the aspect turns square units into slide rows: 400 by 200 at scale 0.4 is 80
        // units high, so 67 rows, starting at row 16. The lower bound of 1 keeps a very thin
        // picture from rounding to an empty box.
        int h = std::clamp(static_cast<int>(std::lround(picture.height * scale / SlidePixelAspect)), 1, Height);
        resample(picture, 0, 0, 1, 1, (Width - w) / 2, (Height - h) / 2, w, h, rgb);
    }
}

void windowScales(int width, int height, double& across, double& down) {
    across = Width / static_cast<double>(width);
    down = Height * SlidePixelAspect / height;
}

ShrinkGoal shrinkGoal(FitMode mode) {
    // Square units: the window is seen 120 high; crop keeps the middle, which
    // must still be twice 160 across (and so at least twice 100 down).
    const int across = 2 * Width, seenDown = static_cast<int>(2 * Height * SlidePixelAspect);
    switch (mode) {
    case FitMode::Pad: return {across, seenDown, false};
    case FitMode::Crop: return {across, seenDown, true};
    // Stretch ignores the pixel shape, so it needs twice the 100 real rows, 200, where the others
    // need 240.
    case FitMode::Stretch: return {across, 2 * Height, true};
    case FitMode::Raw: break;
    }
    return {};
}

bool takenAsSlidePixels(const Picture& picture, FitMode mode) {
    return mode == FitMode::Raw || picture.slidePixelShape;
}

std::string fitModeProblem(const Picture& picture, FitMode mode) {
    if (mode != FitMode::Raw || (picture.width == Width && picture.height == Height)) return "";
    return "fit raw takes a picture of exactly 160 by 100 slide pixels; this one is " + std::to_string(picture.width) +
           " by " + std::to_string(picture.height) + " (pad, crop or stretch fit it)";
}

const char* fitModeName(FitMode mode) {
    switch (mode) {
    case FitMode::Pad: return "pad";
    case FitMode::Crop: return "crop";
    case FitMode::Stretch: return "stretch";
    case FitMode::Raw: return "raw";
    }
    return "";
}

// `mode` is written only on a match, so a caller's default survives an unknown word or a refused
// "raw".
bool fitModeNamed(const std::string& word, FitMode& mode, bool rawToo) {
    for (FitMode named : FitModes) {
        if (word != fitModeName(named) || (named == FitMode::Raw && !rawToo)) continue;
        mode = named;
        return true;
    }
    return false;
}
