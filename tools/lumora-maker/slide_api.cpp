// The workers' module of the maker page: a picture file in, its slide out,
// decoded by lumora-slides' own decoders where the tool decodes the kind
// (JPEG, PNG, WebP) and by the browser otherwise, then fitted and quantised
// by the slide pipeline. One slide a call; the page's own module
// (maker_api.cpp) holds the quiz.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <emscripten/emscripten.h>

#include "data/quiz_format.h"
#include "decoders/decoder_memory.h"
#include "decoders/exif.h"
#include "decoders/jpeg_picture.h"
#include "decoders/png_picture.h"
#include "decoders/webp_picture.h"
#include "picture/byte_order.h"
#include "picture/jpeg_markers.h"
#include "picture/on_black.h"
#include "picture/picture.h"
#include "picture/picture_kinds.h"
#include "pipeline/fit.h"
#include "pipeline/picture_part.h"
#include "pipeline/slide_image.h"
#include "shared_api.h"

// The made-up photograph lumora_warm_up decodes (warm-up.jpg).
extern const uint8_t WarmUpJpeg[];
extern const size_t WarmUpJpegBytes;

namespace {

// Which way up a JPEG's camera stored it, from the EXIF block among the
// markers before its frame: 1 to 8 (1 when it does not say), or 0 for a
// file that is no JPEG.
int jpegOrientation(const uint8_t* b, size_t n) {
    if (n < 3 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF) return 0;
    size_t at = 2;
    JpegSegment segment;
    while (nextJpegSegment(b, n, at, segment) && segment.whole) {
        if (isJpegFrame(segment.marker)) return 1; // the pixels start: no EXIF block before them
        if (segment.marker == 0xE1 && segment.size >= 6 && std::memcmp(segment.data, "Exif\0\0", 6) == 0)
            return exifOrientation(segment.data, segment.size);
    }
    return 1;
}

// A PNG's pixel shape as its pHYs chunk (before the pixels) gives it, with
// the size from its header; false when the bytes hold no such chunk.
bool pngPixelShape(const uint8_t* b, size_t n, uint32_t& width, uint32_t& height, uint32_t& across, uint32_t& down) {
    if (n < 33 || pictureKindOf(b, n) != PictureKind::Png || std::memcmp(b + 8, "\0\0\0\x0dIHDR", 8) != 0) return false;
    width = readBigEndian(b + 16, 4), height = readBigEndian(b + 20, 4);
    for (size_t at = 8; at + 8 <= n;) {
        uint32_t length = readBigEndian(b + at, 4);
        const uint8_t* type = b + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return false;
        if (std::memcmp(type, "pHYs", 4) == 0) {
            if (length != 9 || at + 17 > n) return false;
            across = readBigEndian(b + at + 8, 4), down = readBigEndian(b + at + 12, 4);
            return true;
        }
        if (length > n - at - 8 || n - at - 8 - length < 4) return false;
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

// The picture a worker is making a slide of. It is kept from one slide to
// the next so that its memory is reused: fresh memory is what a browser's
// workers are slowest at, many at a time. The browser hands the pixels over
// in bands of rows, so the whole picture is never held twice.
Picture picture;
std::vector<uint8_t> band;
std::string pictureProblem; // why the picture could not be started
PicturePart part;           // of the next slide made

// The kinds of picture the module decodes itself, with the tool's decoders,
// so that orientation, colour profiles and shrinking are the tool's; the
// browser decodes the others.
bool moduleDecodes(PictureKind kind) {
    return kind == PictureKind::Jpeg || kind == PictureKind::Png || kind == PictureKind::Webp;
}
// What a worker holds for each pixel of a picture decoded whole: the
// decoder's samples (four a pixel for CMYK) or the browser's bitmap, the
// upright picture and the band or the turned copy beside it.
constexpr double WholePixelBytes = 10;

// Whether `bytes` more can be had: running out of memory in a vector would
// end the module, so it asks first and says so when not.
bool roomFor(size_t bytes) {
    void* room = std::malloc(bytes);
    if (!room) {
        pictureProblem = "there is not the memory to make it into a slide: close other tabs, or save a smaller copy";
        return false;
    }
    std::free(room);
    return true;
}

bool decodeHere(const std::vector<uint8_t>& bytes, Picture& decoded, std::string& error, const ShrinkGoal& goal) {
    switch (pictureKindOf(bytes)) {
    case PictureKind::Jpeg: return loadJpeg(bytes, decoded, error, PictureLimits{}, goal);
    case PictureKind::Png: return loadPng(bytes, decoded, error, PictureLimits{}, goal);
    case PictureKind::Webp: return loadWebp(bytes, decoded, error, PictureLimits{}, goal);
    default: return error = "not a picture the module decodes", false;
    }
}

std::vector<uint8_t> file; // the picture file the module decodes
int fileWidth = 0, fileHeight = 0; // as its header says

// Which way up the file's EXIF block says its picture stands: 1 to 8, 1
// when it does not say (a JPEG's block, a PNG's eXIf chunk, a WebP's EXIF
// chunk).
int fileOrientation(const uint8_t* b, size_t n) {
    switch (pictureKindOf(b, n)) {
    case PictureKind::Jpeg: return jpegOrientation(b, n);
    case PictureKind::Png:
        for (size_t at = 8; at + 8 <= n;) {
            size_t length = readBigEndian(b + at, 4);
            if (length > n - at - 8 || std::memcmp(b + at + 4, "IDAT", 4) == 0) return 1;
            if (std::memcmp(b + at + 4, "eXIf", 4) == 0) return exifOrientation(b + at + 8, length);
            at += 12 + length;
        }
        return 1;
    case PictureKind::Webp:
        for (size_t at = 12; at + 8 <= n;) {
            size_t length = readLittleEndian(b + at + 4, 4);
            if (length > n - at - 8) return 1;
            if (std::memcmp(b + at, "EXIF", 4) == 0) return exifOrientation(b + at + 8, length);
            at += 8 + length + (length & 1);
        }
        return 1;
    default: return 1;
    }
}

} // namespace

extern "C" {

// Why a file the browser could not decode (it said `reason`) makes no
// slide, from its first bytes: a kind the tool refuses by name (HEIC, SVG)
// in the tool's words, else the browser's reason.
EMSCRIPTEN_KEEPALIVE const char* lumora_unreadable(const uint8_t* bytes, int count, const char* reason) {
    std::string refused = refusedKind(std::vector<uint8_t>(bytes, bytes + std::max(count, 0)));
    if (!refused.empty()) return give(refused);
    return give(std::string("it is not a picture this browser can read (") + reason + "): save it as JPEG or PNG");
}

// 1 when the first bytes of a picture's file say it is a slide's 160 by 100
// pixels of the slide's shape (a PNG as export writes it): the tool takes
// such a picture unchanged whatever its fit, so the page chooses raw.
EMSCRIPTEN_KEEPALIVE int lumora_slide_pixel_shape(const uint8_t* bytes, int count) {
    uint32_t width = 0, height = 0, across = 0, down = 0;
    return pngPixelShape(bytes, count > 0 ? static_cast<size_t>(count) : 0, width, height, across, down) &&
           hasSlidePixelShape(width, height, across, down) ? 1 : 0;
}

// Readies the picture for `width` by `height` pixels, to come in bands of
// up to `bandRows` rows: the place for a band's RGBA pixels (8-bit sRGB, not
// premultiplied), or null when there is not the memory for it.
EMSCRIPTEN_KEEPALIVE uint8_t* lumora_picture_start(int width, int height, int bandRows) {
    picture.width = picture.height = 0;
    pictureProblem.clear();
    if (width <= 0 || height <= 0 || bandRows <= 0) return nullptr;
    pictureProblem = lumora_picture_problem(0, width, height); // sizes below stay in range
    if (!pictureProblem.empty()) return nullptr;
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    size_t bandBytes = static_cast<size_t>(width) * static_cast<size_t>(std::min(bandRows, height)) * 4;
    // A larger picture than the last: its memory is let go first, so that the
    // two are never held at once.
    if (picture.rgb.capacity() < pixels * 3) std::vector<uint8_t>().swap(picture.rgb);
    if (band.capacity() < bandBytes) std::vector<uint8_t>().swap(band);
    if (!roomFor(pixels * 3 + bandBytes)) return nullptr;
    picture.width = width, picture.height = height;
    picture.rgb.resize(pixels * 3);
    band.resize(bandBytes);
    return band.data();
}

// Takes the band of `rows` rows from `firstRow` on into the picture.
EMSCRIPTEN_KEEPALIVE void lumora_picture_band(int firstRow, int rows) {
    if (firstRow < 0 || rows <= 0 || firstRow >= picture.height) return;
    size_t width = static_cast<size_t>(picture.width);
    size_t count = std::min({static_cast<size_t>(rows), static_cast<size_t>(picture.height - firstRow), band.size() / 4 / width});
    pixelsOnBlack(band.data(), 4, count * width, picture.rgb.data() + static_cast<size_t>(firstRow) * width * 3);
}

// 1 when the module decodes a picture whose file starts with these bytes
// (lumora_file_start and lumora_decode_file), 0 when the browser does.
EMSCRIPTEN_KEEPALIVE int lumora_module_decodes(const uint8_t* bytes, int count) {
    return moduleDecodes(pictureKindOf(bytes, count > 0 ? static_cast<size_t>(count) : 0)) ? 1 : 0;
}

// The place for a picture file of `bytes` bytes, whose header says it is
// `width` by `height` pixels, or null when there is not the memory to
// decode it (lumora_make_slide then says so).
EMSCRIPTEN_KEEPALIVE uint8_t* lumora_file_start(double bytes, int width, int height) {
    picture = Picture{};
    std::vector<uint8_t>().swap(band);
    std::vector<uint8_t>().swap(file);
    fileWidth = width, fileHeight = height;
    pictureProblem = lumora_picture_problem(bytes, width, height);
    if (!pictureProblem.empty()) return nullptr;
    // A decoder holds the file, its samples (four a pixel for CMYK) and the
    // upright picture at once.
    size_t size = static_cast<size_t>(bytes);
    size_t pixels = static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1));
    if (!roomFor(size + static_cast<size_t>(static_cast<double>(pixels) * WholePixelBytes))) return nullptr;
    file.resize(size);
    return file.data();
}

// The picture of the file given to lumora_file_start, decoded no larger
// than a slide of this fit and the part lumora_set_part named needs (as
// lumora-slides make reads it), to make a slide of: "" when done, else why
// not, in the tool's words.
EMSCRIPTEN_KEEPALIVE const char* lumora_decode_file(int fit) {
    if (!pictureProblem.empty()) return give(pictureProblem);
    FitMode mode{};
    if (!fitNamed(fit, mode)) return give("no such fit");
    std::string error;
    bool decoded = decodeHere(file, picture, error, readingGoal(mode, part));
    int orientation = fileOrientation(file.data(), file.size());
    std::vector<uint8_t>().swap(file);
    if (!decoded) {
        picture = Picture{};
        return give(error);
    }
    // The card's size is every pixel's, upright, as its crop counts them.
    if (fileWidth <= 0 || fileHeight <= 0) fileWidth = picture.width, fileHeight = picture.height;
    else if (swapsSides(orientation)) std::swap(fileWidth, fileHeight);
    return give("");
}

// The decoded picture's size with every pixel, upright.
EMSCRIPTEN_KEEPALIVE int lumora_picture_width() { return fileWidth; }
EMSCRIPTEN_KEEPALIVE int lumora_picture_height() { return fileHeight; }

// Fits the started picture and makes its slide: a 768-byte palette and 160
// by 100 palette indices into `slideOut`. `slidePixels`: the file said its
// pixels have the slide's shape (lumora_slide_pixel_shape). "" when done,
// else why not.
EMSCRIPTEN_KEEPALIVE const char* lumora_make_slide(int fit, int slidePixels, uint8_t* slideOut) {
    if (!pictureProblem.empty()) return give(pictureProblem);
    FitMode mode{};
    if (!fitNamed(fit, mode) || picture.width <= 0 || picture.height <= 0) return give("no such fit or picture");
    // Only as decoded, upright: a turned picture is fitted like any other.
    picture.slidePixelShape = slidePixels != 0 && picture.width == static_cast<int>(SlideImageWidth) &&
                              picture.height == static_cast<int>(SlideImageHeight);
    // A decoder that kept only the crop leaves the turn alone to take.
    std::string problem = picture.cropTaken ? "" : partProblem(picture.width, picture.height, part);
    if (!problem.empty()) return give(problem);
    takePart(picture, part);
    problem = fitModeProblem(picture, mode);
    if (!problem.empty()) return give(problem);
    std::vector<uint8_t> rgb;
    fitPicture(picture, mode, rgb);
    SlideImage slide;
    makeSlideImage(rgb, slide);
    std::memcpy(slideOut, slide.palette, PaletteBytes);
    std::memcpy(slideOut + PaletteBytes, slide.image, SlidePixels);
    return give("");
}

// The part of the started picture the next lumora_make_slide keeps, as
// partOf takes it.
EMSCRIPTEN_KEEPALIVE void lumora_set_part(int turn, int x, int y, int width, int height) {
    part = partOf(turn, x, y, width, height);
}

// The bytes this worker holds at most while it makes a slide of this fit
// and part from a picture file of `bytes` bytes, whose first `count` bytes
// are these and whose header says it is `width` by `height` (0 by 0: it
// does not say, so the most a picture may have): the file where the module
// decodes it, and the picture, reduced or whole as its decoder reads it (as
// make counts its workers). The page lets the workers hold no more than
// these allow at once.
EMSCRIPTEN_KEEPALIVE double lumora_held_bytes(const uint8_t* start, int count, double bytes, int width, int height, int fit,
                                              int turn, int x, int y, int partWidth, int partHeight) {
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    double pixels = width > 0 && height > 0 ? static_cast<double>(width) * height : lumora_pixel_limit();
    double whole = pixels * WholePixelBytes;
    FitMode mode{};
    if (!moduleDecodes(pictureKindOf(start, n))) return whole; // the browser reads the file itself
    bool reduced = fitNamed(fit, mode) && decodesReduced(start, n, readingGoal(mode, partOf(turn, x, y, partWidth, partHeight)));
    return bytes + (reduced ? std::min(whole, static_cast<double>(ReducedPictureBytes)) : whole);
}

// How many of a file's first bytes lumora_held_bytes reads.
EMSCRIPTEN_KEEPALIVE int lumora_held_start_bytes() { return static_cast<int>(DecoderStartBytes); }

// Makes a slide of a made-up picture, and decodes a made-up photograph at
// each of the sizes a photograph is read at. A browser first runs the
// module in quickly made code and the parts that prove hot are made again,
// fully optimised, in the background, separately in each worker; a call
// already running stays in the slow code to its end, and decoding or
// fitting a photograph is one long call. A worker does this once as it
// starts, so that its first photograph runs at full speed.
EMSCRIPTEN_KEEPALIVE void lumora_warm_up() {
    Picture made;
    made.width = 640, made.height = 480;
    made.rgb.resize(static_cast<size_t>(made.width) * made.height * 3);
    for (size_t i = 0; i < made.rgb.size(); ++i) made.rgb[i] = static_cast<uint8_t>(i * 7 + (i >> 11) * 13);
    std::vector<uint8_t> rgb;
    fitPicture(made, FitMode::Pad, rgb);
    SlideImage slide;
    makeSlideImage(rgb, slide);
    std::vector<uint8_t> jpeg(WarmUpJpeg, WarmUpJpeg + WarmUpJpegBytes);
    Picture whole;
    std::string error;
    loadJpeg(jpeg, whole, error, PictureLimits{});
    for (int eighths : {1, 2, 4}) {
        Picture photo;
        loadJpeg(jpeg, photo, error, PictureLimits{}, ShrinkGoal{whole.width * eighths / 8, whole.height * eighths / 8, true});
    }
}

} // extern "C"
