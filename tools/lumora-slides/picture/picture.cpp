/*
 * Judges picture sizes, lays decoded pixels on black and turns pictures upright. A single mapping,
 * uprightPoint, decides where a stored pixel goes, and swapsSides tells when width and height
 * trade places; turnUpright moves the pixels by these two, so they must agree for each
 * Orientation.
 */
#include "picture/picture.h"

#include <algorithm>
#include <cstring>

#include "data/quiz_format.h"
#include "picture/on_black.h"

const char* const TakesTooLong = "the picture takes too long to decode (a damaged or hostile file?)";
const char* const EndsEarly = "the picture file ends early (cut short?)";

std::string pictureSizeProblem(int64_t width, int64_t height, const PictureLimits& limits) {
    if (width < 1 || height < 1) return "the picture has no pixels";
    // With the default limits 16384 by 4096 is just allowed, at 67108864 pixels, and 16384 by 4097
    // is not.
    if (width > limits.side || height > limits.side || width * height > limits.pixels)
        return "the picture is too large: " + std::to_string(width) + " by " + std::to_string(height) +
               " pixels; at most " + std::to_string(limits.side) + " on a side and " +
               std::to_string(limits.pixels / (1024 * 1024)) + " megapixels are accepted";
    return "";
}

void layOnBlack(const uint8_t* pixels, int channels, Picture& picture) {
    size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    picture.rgb.resize(count * 3);
    pixelsOnBlack(pixels, channels, count, picture.rgb.data());
}

void fullSize(const Picture& picture, int& width, int& height) {
    bool reduced = picture.fullWidth > 0 && picture.fullHeight > 0;
    width = reduced ? picture.fullWidth : picture.width;
    height = reduced ? picture.fullHeight : picture.height;
}

void turnUpright(Picture& picture, int orientation) {
    size_t w = static_cast<size_t>(picture.width), h = static_cast<size_t>(picture.height);
    // Orientation 1 needs no turning; a buffer that does not fit width by height is left alone
    // too, as the copying below would run outside it.
    if (orientation < 2 || orientation > 8 || picture.rgb.size() != w * h * 3) return;
    bool turned = swapsSides(orientation);
    size_t outW = turned ? h : w;
    std::vector<uint8_t> upright(picture.rgb.size());
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            int64_t toX = int64_t(x), toY = int64_t(y);
            uprightPoint(orientation, int64_t(w), int64_t(h), toX, toY);
            std::memcpy(&upright[(size_t(toY) * outW + size_t(toX)) * 3], &picture.rgb[(y * w + x) * 3], 3);
        }
    picture.rgb = std::move(upright);
    if (turned) std::swap(picture.width, picture.height), std::swap(picture.fullWidth, picture.fullHeight);
}

void uprightPoint(int orientation, int64_t w, int64_t h, int64_t& x, int64_t& y) {
    int64_t fromX = x, fromY = y;
    // w and h are the stored sides. In a picture of 4 by 3, Orientation 6 sends (0, 0) to x = 3 -
    // 1 - 0 = 2, y = 0: the top right corner of the upright 3 by 4.
    switch (orientation) {
    case 2: x = w - 1 - fromX; break;
    case 3: x = w - 1 - fromX, y = h - 1 - fromY; break;
    case 4: y = h - 1 - fromY; break;
    case 5: x = fromY, y = fromX; break;
    case 6: x = h - 1 - fromY, y = fromX; break;
    case 7: x = h - 1 - fromY, y = w - 1 - fromX; break;
    case 8: x = fromY, y = w - 1 - fromX; break;
    default: break;
    }
}

bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

int clockwiseOrientation(int degrees) { return degrees == 90 ? 6 : degrees == 180 ? 3 : degrees == 270 ? 8 : 1; }

bool hasSlidePixelShape(int64_t width, int64_t height, uint32_t across, uint32_t down) {
    // Multiplied crosswise to stay in whole numbers, in 64 bits so that the products cannot wrap:
    // 6 across and 5 down give 30 on both sides. Testing across rules out 0 by 0, which would
    // pass.
    return width == SlideImageWidth && height == SlideImageHeight && across > 0 &&
           uint64_t{across} * 5 == uint64_t{down} * 6;
}
