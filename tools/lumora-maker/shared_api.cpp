#include "shared_api.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include <emscripten/emscripten.h>

#include "data/quiz_format.h"
#include "picture/byte_order.h"
#include "picture/jpeg_markers.h"
#include "picture/picture.h"
#include "picture/picture_kinds.h"
#include "pipeline/slide_image.h"

namespace {

// A picture file over this is refused before it is read, and a picture of
// more pixels before it is decoded: the browser would hold it whole.
constexpr double MakerFileBytes = 100.0 * 1000 * 1000;
constexpr double MakerPicturePixels = 50.0 * 1000 * 1000;
constexpr size_t SlideBytes = PaletteBytes + SlidePixels;

std::string answer; // the last text handed out

} // namespace

const char* give(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

bool fitNamed(int fit, FitMode& mode) {
    if (fit < 0 || static_cast<size_t>(fit) >= std::size(FitModes)) return false;
    mode = FitModes[fit];
    return true;
}

PicturePart partOf(int turn, int x, int y, int width, int height) {
    PicturePart chosen;
    chosen.turn = turn == 90 || turn == 180 || turn == 270 ? turn : 0;
    chosen.cropped = width > 0 && height > 0 && x >= 0 && y >= 0;
    if (chosen.cropped) chosen.x = x, chosen.y = y, chosen.width = width, chosen.height = height;
    return chosen;
}

namespace {

// A picture's size from its first bytes, so that a huge one is refused
// before the browser decodes it: PNG, GIF, BMP, WebP and JPEG (its first
// frame header). False when the bytes do not say.
bool sizeFromHeader(const uint8_t* b, size_t n, uint32_t& width, uint32_t& height) {
    switch (pictureKindOf(b, n)) {
    case PictureKind::Png:
        if (n < 24) return false;
        width = readBigEndian(b + 16, 4), height = readBigEndian(b + 20, 4);
        return true;
    case PictureKind::Gif:
        if (n < 10) return false;
        width = readLittleEndian(b + 6, 2), height = readLittleEndian(b + 8, 2);
        return true;
    case PictureKind::Bmp: {
        if (n < 26) return false;
        width = readLittleEndian(b + 18, 4);
        uint32_t h = readLittleEndian(b + 22, 4);
        height = h & 0x80000000u ? 0u - h : h; // rows stored top down
        return true;
    }
    case PictureKind::Webp:
        if (n < 30) return false;
        if (std::memcmp(b + 12, "VP8X", 4) == 0) {
            width = readLittleEndian(b + 24, 3) + 1, height = readLittleEndian(b + 27, 3) + 1;
            return true;
        }
        if (std::memcmp(b + 12, "VP8L", 4) == 0) {
            uint32_t bits = readLittleEndian(b + 21, 4);
            width = (bits & 0x3FFF) + 1, height = (bits >> 14 & 0x3FFF) + 1;
            return true;
        }
        if (std::memcmp(b + 12, "VP8 ", 4) == 0) {
            width = readLittleEndian(b + 26, 2) & 0x3FFF, height = readLittleEndian(b + 28, 2) & 0x3FFF;
            return true;
        }
        return false;
    case PictureKind::Jpeg: {
        size_t at = 2;
        JpegSegment segment;
        while (nextJpegSegment(b, n, at, segment))
            if (isJpegFrame(segment.marker)) {
                if (segment.size < 5) return false;
                height = readBigEndian(segment.data + 1, 2), width = readBigEndian(segment.data + 3, 2);
                return true;
            }
        return false;
    }
    default: return false;
    }
}

} // namespace

extern "C" {

// ---- The quiz's shape --------------------------------------------------------------

// The fits by number, as the page offers them, and the number of raw.
EMSCRIPTEN_KEEPALIVE int lumora_fit_count() { return static_cast<int>(std::size(FitModes)); }
EMSCRIPTEN_KEEPALIVE const char* lumora_fit_name(int fit) {
    FitMode mode{};
    return fitNamed(fit, mode) ? fitModeName(mode) : "";
}
EMSCRIPTEN_KEEPALIVE int lumora_raw_fit() {
    return static_cast<int>(std::find(std::begin(FitModes), std::end(FitModes), FitMode::Raw) - std::begin(FitModes));
}
EMSCRIPTEN_KEEPALIVE int lumora_slide_width() { return static_cast<int>(SlideImageWidth); }
EMSCRIPTEN_KEEPALIVE int lumora_slide_height() { return static_cast<int>(SlideImageHeight); }
EMSCRIPTEN_KEEPALIVE int lumora_slide_bytes() { return static_cast<int>(SlideBytes); }

// ---- A picture's size --------------------------------------------------------------

// "" when a picture file of `bytes` may be read, and (with its size known)
// decoded; else why not.
EMSCRIPTEN_KEEPALIVE const char* lumora_picture_problem(double bytes, int width, int height) {
    if (bytes > MakerFileBytes)
        return give("the file is " + std::to_string(static_cast<long long>(bytes / 1e6)) +
                    " MB; pictures of up to 100 MB are taken: save a smaller copy");
    double pixels = static_cast<double>(width) * height;
    if (pixels > MakerPicturePixels)
        return give("the picture is " + std::to_string(width) + " by " + std::to_string(height) + " pixels (" +
                    std::to_string(static_cast<long long>(pixels / 1e6)) +
                    " megapixels); pictures of up to 50 megapixels are taken: save a smaller copy");
    return give("");
}

// The most pixels a picture may have.
EMSCRIPTEN_KEEPALIVE double lumora_pixel_limit() { return MakerPicturePixels; }

// The picture's size from the first bytes of its file, or "" with
// `size` [0, 0] when they do not say; then as lumora_picture_problem.
EMSCRIPTEN_KEEPALIVE const char* lumora_header_problem(const uint8_t* bytes, int count, int* size) {
    uint32_t width = 0, height = 0;
    if (!sizeFromHeader(bytes, count > 0 ? static_cast<size_t>(count) : 0, width, height)) width = height = 0;
    size[0] = static_cast<int>(std::min<uint32_t>(width, 1u << 30)), size[1] = static_cast<int>(std::min<uint32_t>(height, 1u << 30));
    return lumora_picture_problem(0, size[0], size[1]);
}

// "" when the fit can take a picture of this size.
EMSCRIPTEN_KEEPALIVE const char* lumora_fit_problem(int width, int height, int fit) {
    FitMode mode{};
    if (!fitNamed(fit, mode)) return give("no such fit");
    Picture picture;
    picture.width = width, picture.height = height;
    return give(fitModeProblem(picture, mode));
}

} // extern "C"
