// The maker page's entry points into the slide pipeline: every rule, limit
// and message the page shows comes from here, so the page and lumora-slides
// cannot disagree. Texts go in and out as UTF-8; a returned text stays valid
// until the next call. One slide card a call; the page's worker fits and
// quantises, its main thread checks the texts and writes the files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <emscripten/emscripten.h>

#include "data/quiz_format.h"
#include "decoders/exif.h"
#include "decoders/jpeg_picture.h"
#include "decoders/png_picture.h"
#include "decoders/webp_picture.h"
#include "picture/jpeg_markers.h"
#include "picture/on_black.h"
#include "picture/picture.h"
#include "picture/picture_kinds.h"
#include "pipeline/fit.h"
#include "pipeline/picture_part.h"
#include "pipeline/quiz_bytes.h"
#include "pipeline/quiz_page.h"
#include "pipeline/quiz_sheet.h"
#include "pipeline/slide_image.h"
#include "pipeline/slide_naming.h"
#include "pipeline/text_check.h"
#include "pipeline/text_rules.h"
#include "platform/colour.h"

// The game's font files, built in (maker_fonts.cpp).
extern const uint8_t MakerSmallFont[];
extern const uint8_t MakerLetters[];

namespace {

// A picture file over this is refused before it is read, and a picture of
// more pixels before it is decoded: the browser would hold it whole.
constexpr double MakerFileBytes = 100.0 * 1000 * 1000;
constexpr double MakerPicturePixels = 50.0 * 1000 * 1000;
constexpr size_t SlideBytes = PaletteBytes + SlidePixels;
// A slide file and its info file are far smaller than this.
constexpr double OpenFileBytes = 1 << 20;

struct Card {
    int id = 0; // the page's
    std::string name;
    std::string info[InfoLines];
    bool pictured = false; // the slide has been made
    SlideImage slide{};
};

std::string title;
std::vector<Card> cards;
QuizBytes opened, saved;
PlayerFiles player;
std::string onePage;
bool fromOpened = false; // saves start from the opened quiz's bytes
std::string answer;      // the last text handed out
std::vector<uint8_t> sheetPixels; // the last quiz sheet drawn

bool hasCard(int card) { return card >= 0 && static_cast<size_t>(card) < cards.size(); }

const char* give(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

bool fitNamed(int fit, FitMode& mode) {
    if (fit < 0 || static_cast<size_t>(fit) >= std::size(FitModes)) return false;
    mode = FitModes[fit];
    return true;
}

std::string infoMistake(const std::string& text) {
    return text.empty() ? "" : textMistake("info line", text, QuizText::InfoLine);
}

// The card's name checked alone and against every other card's, as the
// board would show them.
std::string cardNameMistake(size_t index) {
    const std::string& name = cards[index].name;
    std::string mistake = nameMistake(name);
    for (size_t other = 0; other < cards.size() && mistake.empty(); ++other)
        if (other != index && !cards[other].name.empty() && sameOnTheBoard(cards[other].name, name))
            mistake = takenNameMistake(name, other + 1, other < index);
    return mistake;
}

std::string countText(size_t count) {
    if (count == SlideCount) return "20 slides";
    std::string text = std::to_string(count) + " of 20 slides";
    if (count > SlideCount) {
        size_t extra = count - SlideCount;
        text += ": the last " + (extra == 1 ? std::string("one is") : std::to_string(extra) + " are") + " left out";
    }
    return text;
}

std::string problems() {
    std::string list;
    auto add = [&](const std::string& problem) {
        if (!problem.empty()) list += problem + "\n";
    };
    if (cards.size() < SlideCount)
        add("a quiz has exactly 20 slides: add " + std::to_string(SlideCount - cards.size()));
    else if (cards.size() > SlideCount)
        add("a quiz has exactly 20 slides: remove " + std::to_string(cards.size() - SlideCount));
    add(textMistake("title", title, QuizText::Title));
    for (size_t i = 0; i < cards.size() && i < SlideCount; ++i) {
        std::string slide = "slide " + std::to_string(i + 1) + ": ";
        if (!cards[i].pictured) add(slide + "its picture is not ready yet");
        std::string name = cardNameMistake(i);
        if (!name.empty()) add(slide + name);
        for (const std::string& line : cards[i].info) {
            std::string info = infoMistake(line);
            if (!info.empty()) add(slide + info);
        }
    }
    return list;
}

uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}
uint32_t littleEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// A picture's size from its first bytes, so that a huge one is refused
// before the browser decodes it: PNG, GIF, BMP, WebP and JPEG (its first
// frame header). False when the bytes do not say.
bool sizeFromHeader(const uint8_t* b, size_t n, uint32_t& width, uint32_t& height) {
    switch (pictureKindOf(b, n)) {
    case PictureKind::Png:
        if (n < 24) return false;
        width = bigEndian(b + 16, 4), height = bigEndian(b + 20, 4);
        return true;
    case PictureKind::Gif:
        if (n < 10) return false;
        width = littleEndian(b + 6, 2), height = littleEndian(b + 8, 2);
        return true;
    case PictureKind::Bmp: {
        if (n < 26) return false;
        width = littleEndian(b + 18, 4);
        uint32_t h = littleEndian(b + 22, 4);
        height = h & 0x80000000u ? 0u - h : h; // rows stored top down
        return true;
    }
    case PictureKind::Webp:
        if (n < 30) return false;
        if (std::memcmp(b + 12, "VP8X", 4) == 0) {
            width = littleEndian(b + 24, 3) + 1, height = littleEndian(b + 27, 3) + 1;
            return true;
        }
        if (std::memcmp(b + 12, "VP8L", 4) == 0) {
            uint32_t bits = littleEndian(b + 21, 4);
            width = (bits & 0x3FFF) + 1, height = (bits >> 14 & 0x3FFF) + 1;
            return true;
        }
        if (std::memcmp(b + 12, "VP8 ", 4) == 0) {
            width = littleEndian(b + 26, 2) & 0x3FFF, height = littleEndian(b + 28, 2) & 0x3FFF;
            return true;
        }
        return false;
    case PictureKind::Jpeg: {
        size_t at = 2;
        JpegSegment segment;
        while (nextJpegSegment(b, n, at, segment))
            if (isJpegFrame(segment.marker)) {
                if (segment.size < 5) return false;
                height = bigEndian(segment.data + 1, 2), width = bigEndian(segment.data + 3, 2);
                return true;
            }
        return false;
    }
    default: return false;
    }
}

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
    width = bigEndian(b + 16, 4), height = bigEndian(b + 20, 4);
    for (size_t at = 8; at + 8 <= n;) {
        uint32_t length = bigEndian(b + at, 4);
        const uint8_t* type = b + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return false;
        if (std::memcmp(type, "pHYs", 4) == 0) {
            if (length != 9 || at + 17 > n) return false;
            across = bigEndian(b + at + 8, 4), down = bigEndian(b + at + 12, 4);
            return true;
        }
        if (length > n - at - 8 || n - at - 8 - length < 4) return false;
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

} // namespace

// The page's calls: each is kept in the module by its marking, and only
// these are.
extern "C" {

// ---- What the page shows of the quiz's shape -------------------------------------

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
EMSCRIPTEN_KEEPALIVE int lumora_slide_count() { return static_cast<int>(SlideCount); }
EMSCRIPTEN_KEEPALIVE int lumora_info_lines() { return static_cast<int>(InfoLines); }
// A file to open as a quiz over this is refused unread.
EMSCRIPTEN_KEEPALIVE double lumora_open_limit() { return OpenFileBytes; }

// ---- Pictures to slides ----------------------------------------------------------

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

} // extern "C"

namespace {

// The picture a worker is making a slide of. It is kept from one slide to
// the next so that its memory is reused: fresh memory is what a browser's
// workers are slowest at, many at a time. The browser hands the pixels over
// in bands of rows, so the whole picture is never held twice.
Picture picture;
std::vector<uint8_t> band;
std::string pictureProblem; // why the picture could not be started
PicturePart part;           // of the next slide made

// The part of a picture kept: turned by `turn` degrees clockwise, then
// cropped to `width` by `height` from (x, y) of the turned picture (`width`
// 0: not cropped).
PicturePart partOf(int turn, int x, int y, int width, int height) {
    PicturePart chosen;
    chosen.turn = turn == 90 || turn == 180 || turn == 270 ? turn : 0;
    chosen.cropped = width > 0 && height > 0 && x >= 0 && y >= 0;
    if (chosen.cropped) chosen.x = x, chosen.y = y, chosen.width = width, chosen.height = height;
    return chosen;
}

// The kinds of picture the module decodes itself, with the tool's decoders,
// so that orientation, colour profiles and JPEG's shrinking are the tool's;
// the browser decodes the others.
bool moduleDecodes(PictureKind kind) {
    return kind == PictureKind::Jpeg || kind == PictureKind::Png || kind == PictureKind::Webp;
}
bool decodeHere(const std::vector<uint8_t>& bytes, Picture& decoded, std::string& error, const ShrinkGoal& goal) {
    switch (pictureKindOf(bytes)) {
    case PictureKind::Jpeg: return loadJpeg(bytes, decoded, error, PictureLimits{}, goal);
    case PictureKind::Png: return loadPng(bytes, decoded, error, PictureLimits{});
    case PictureKind::Webp: return loadWebp(bytes, decoded, error, PictureLimits{});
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
            size_t length = bigEndian(b + at, 4);
            if (length > n - at - 8 || std::memcmp(b + at + 4, "IDAT", 4) == 0) return 1;
            if (std::memcmp(b + at + 4, "eXIf", 4) == 0) return exifOrientation(b + at + 8, length);
            at += 12 + length;
        }
        return 1;
    case PictureKind::Webp:
        for (size_t at = 12; at + 8 <= n;) {
            size_t length = littleEndian(b + at + 4, 4);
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
    // Running out of memory in a vector would end the module: ask first.
    void* room = std::malloc(pixels * 3 + bandBytes);
    if (!room) {
        pictureProblem = "there is not the memory to make it into a slide: close other tabs, or save a smaller copy";
        return nullptr;
    }
    std::free(room);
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
    // upright picture at once; running out of memory in a vector would end
    // the module: ask first.
    size_t size = static_cast<size_t>(bytes);
    size_t pixels = static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1));
    void* room = std::malloc(size + pixels * 10);
    if (!room) {
        pictureProblem = "there is not the memory to make it into a slide: close other tabs, or save a smaller copy";
        return nullptr;
    }
    std::free(room);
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
    bool decoded = decodeHere(file, picture, error, partShrinkGoal(mode, part));
    int orientation = fileOrientation(file.data(), file.size());
    std::vector<uint8_t>().swap(file);
    if (!decoded) {
        picture = Picture{};
        return give(error);
    }
    // The card's size is every pixel's, upright, as its crop counts them.
    if (fileWidth <= 0 || fileHeight <= 0) fileWidth = picture.width, fileHeight = picture.height;
    else if (orientation >= 5) std::swap(fileWidth, fileHeight);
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
    std::string problem = partProblem(picture.width, picture.height, part);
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

// How a slide of the named picture, `width` by `height` as decoded, with this
// fit and part will look poor, in the tool's words; or "".
EMSCRIPTEN_KEEPALIVE const char* lumora_part_warning(const char* fileName, int width, int height, int fit, int turn, int x,
                                                     int y, int cropWidth, int cropHeight) {
    FitMode mode{};
    PicturePart chosen = partOf(turn, x, y, cropWidth, cropHeight);
    if (!fitNamed(fit, mode) || width <= 0 || height <= 0 || !partProblem(width, height, chosen).empty()) return give("");
    int keptWidth = 0, keptHeight = 0;
    partSize(width, height, chosen, keptWidth, keptHeight);
    return give(partWarning(std::string("\"") + fileName + "\"", keptWidth, keptHeight, mode, chosen.cropped));
}

// Makes a slide of a made-up picture. A browser first runs the module in
// quickly made code and the parts that prove hot are made again, fully
// optimised, in the background; a call already running stays in the slow
// code to its end, and fitting a photograph is one long call. A worker does
// this once as it starts, so that its first photograph runs at full speed.
EMSCRIPTEN_KEEPALIVE void lumora_warm_up() {
    Picture made;
    made.width = 640, made.height = 480;
    made.rgb.resize(static_cast<size_t>(made.width) * made.height * 3);
    for (size_t i = 0; i < made.rgb.size(); ++i) made.rgb[i] = static_cast<uint8_t>(i * 7 + (i >> 11) * 13);
    std::vector<uint8_t> rgb;
    fitPicture(made, FitMode::Pad, rgb);
    SlideImage slide;
    makeSlideImage(rgb, slide);
}

// The slide as the screen shows it: 160 by 100 RGBA pixels, each palette
// entry widened from 6 bits as the screen widens it.
EMSCRIPTEN_KEEPALIVE void lumora_slide_pixels(const uint8_t* slide, uint8_t* rgbaOut) {
    for (size_t p = 0; p < SlidePixels; ++p) {
        const uint8_t* entry = slide + 3 * slide[PaletteBytes + p];
        for (size_t k = 0; k < 3; ++k) rgbaOut[4 * p + k] = platform::widenComponent(entry[k]);
        rgbaOut[4 * p + 3] = 255;
    }
}

EMSCRIPTEN_KEEPALIVE int lumora_slide_bytes() { return static_cast<int>(SlideBytes); }

// ---- Texts -------------------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE const char* lumora_name_from_file(const char* fileName) { return give(nameFromFileName(fileName)); }
// 1 when a file picked beside a slide file is named as an info file is,
// whatever the letters' case.
EMSCRIPTEN_KEEPALIVE int lumora_is_info_file(const char* fileName) {
    std::string name = fileName;
    std::string suffix = infoFileName("");
    if (name.size() <= suffix.size()) return 0;
    auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c); };
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [&](char a, char b) { return upper(a) == upper(b); }) ? 1 : 0;
}
// "" when a file the browser says is of the MIME `type` ("": it does not
// say) may be a picture, else why not.
EMSCRIPTEN_KEEPALIVE const char* lumora_type_problem(const char* type) {
    std::string kind = type;
    return give(kind.empty() || kind.rfind("image/", 0) == 0 ? "" : "it is not a picture (" + kind + ")");
}
EMSCRIPTEN_KEEPALIVE int lumora_in_name_order(const char* a, const char* b) { return inNameOrder(a, b) ? 1 : 0; }

// The quiz being made: its title and its cards in order, any number of them
// (those past 20 are left out). The page knows a card by the id it gave it,
// and holds only what the browser alone has (the pictures, the fits, the
// slides' progress).
EMSCRIPTEN_KEEPALIVE void lumora_set_title(const char* text) { title = text; }
EMSCRIPTEN_KEEPALIVE const char* lumora_title() { return title.c_str(); }
EMSCRIPTEN_KEEPALIVE int lumora_card_count() { return static_cast<int>(cards.size()); }
// A new card at the end, without a name, info lines or slide; its index.
EMSCRIPTEN_KEEPALIVE int lumora_add_card(int id) {
    cards.emplace_back();
    cards.back().id = id;
    return lumora_card_count() - 1;
}
EMSCRIPTEN_KEEPALIVE void lumora_remove_card(int card) {
    if (hasCard(card)) cards.erase(cards.begin() + card);
}
EMSCRIPTEN_KEEPALIVE void lumora_swap_cards(int a, int b) {
    if (hasCard(a) && hasCard(b)) std::swap(cards[a], cards[b]);
}
// No title and no cards.
EMSCRIPTEN_KEEPALIVE void lumora_clear_quiz() {
    title.clear();
    cards.clear();
}
EMSCRIPTEN_KEEPALIVE int lumora_card_id(int card) { return hasCard(card) ? cards[card].id : -1; }
// The card's index, or -1.
EMSCRIPTEN_KEEPALIVE int lumora_card_index(int id) {
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].id == id) return static_cast<int>(i);
    return -1;
}
EMSCRIPTEN_KEEPALIVE void lumora_set_name(int card, const char* name) {
    if (hasCard(card)) cards[card].name = name;
}
EMSCRIPTEN_KEEPALIVE const char* lumora_card_name(int card) { return hasCard(card) ? cards[card].name.c_str() : ""; }
EMSCRIPTEN_KEEPALIVE void lumora_set_info(int card, int line, const char* text) {
    if (hasCard(card) && line >= 0 && line < static_cast<int>(InfoLines)) cards[card].info[line] = text;
}
EMSCRIPTEN_KEEPALIVE const char* lumora_card_info(int card, int line) {
    return hasCard(card) && line >= 0 && line < static_cast<int>(InfoLines) ? cards[card].info[line].c_str() : "";
}
// `slide` as lumora_make_slide gives it, or null while it is being made.
EMSCRIPTEN_KEEPALIVE void lumora_set_slide(int card, const uint8_t* slide) {
    if (!hasCard(card)) return;
    cards[card].pictured = slide != nullptr;
    if (slide) {
        std::memcpy(cards[card].slide.palette, slide, PaletteBytes);
        std::memcpy(cards[card].slide.image, slide + PaletteBytes, SlidePixels);
    }
}
// 1 when the card's slide is made; then lumora_card_slide writes it into
// `slideOut`, as lumora_make_slide does.
EMSCRIPTEN_KEEPALIVE int lumora_card_pictured(int card) { return hasCard(card) && cards[card].pictured ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void lumora_card_slide(int card, uint8_t* slideOut) {
    if (!lumora_card_pictured(card)) return;
    std::memcpy(slideOut, cards[card].slide.palette, PaletteBytes);
    std::memcpy(slideOut + PaletteBytes, cards[card].slide.image, SlidePixels);
}

EMSCRIPTEN_KEEPALIVE const char* lumora_title_problem() { return give(textMistake("title", title, QuizText::Title)); }
EMSCRIPTEN_KEEPALIVE const char* lumora_name_problem(int card) {
    return give(card >= 0 && static_cast<size_t>(card) < cards.size() ? cardNameMistake(card) : "");
}
EMSCRIPTEN_KEEPALIVE const char* lumora_info_problem(int card, int line) {
    if (card < 0 || static_cast<size_t>(card) >= cards.size() || line < 0 || line >= static_cast<int>(InfoLines))
        return give("");
    return give(infoMistake(cards[card].info[line]));
}
EMSCRIPTEN_KEEPALIVE int lumora_card_left_out(int card) { return card >= static_cast<int>(SlideCount) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* lumora_count_text() { return give(countText(cards.size())); }
// What players would notice in the slides of the quiz (the first 20):
// some with info lines and some without. It does not stop saving.
EMSCRIPTEN_KEEPALIVE const char* lumora_info_warning() {
    std::vector<size_t> without;
    size_t slides = std::min(cards.size(), size_t{SlideCount});
    for (size_t i = 0; i < slides; ++i)
        if (std::all_of(std::begin(cards[i].info), std::end(cards[i].info), [](const std::string& line) { return line.empty(); }))
            without.push_back(i);
    std::string warning = missingInfoWarning(without, slides);
    return give(warning.empty() ? "" : "warning: " + warning);
}

// ---- The quiz's files ------------------------------------------------------------

// Writes both files from the cards; "" when done, else the list of what is
// wrong (nothing is written then).
EMSCRIPTEN_KEEPALIVE const char* lumora_save() {
    std::string list = problems();
    if (!list.empty()) return give(list);
    if (fromOpened) saved = opened;
    else startQuiz(saved);
    putTitle(saved, title);
    for (size_t i = 0; i < SlideCount; ++i) {
        putSlide(saved, i, cards[i].slide);
        putName(saved, i, cards[i].name);
        for (size_t line = 0; line < InfoLines; ++line) putInfoLine(saved, i, line, cards[i].info[line]);
    }
    return give("");
}
EMSCRIPTEN_KEEPALIVE const uint8_t* lumora_saved_quiz() { return saved.slides.data(); }
EMSCRIPTEN_KEEPALIVE int lumora_saved_quiz_size() { return static_cast<int>(saved.slides.size()); }
EMSCRIPTEN_KEEPALIVE const uint8_t* lumora_saved_info() { return saved.info.data(); }
// 0 when no slide has info text: then there is no info file.
EMSCRIPTEN_KEEPALIVE int lumora_saved_info_size() { return hasInfoText(saved) ? static_cast<int>(saved.info.size()) : 0; }
EMSCRIPTEN_KEEPALIVE const char* lumora_quiz_file_name() { return give(quizFileName(title)); }
EMSCRIPTEN_KEEPALIVE const char* lumora_info_file_name() { return give(infoFileName(quizFileName(title))); }

// Takes a slide file and its info file (`infoSize` 0: none) as the quiz to
// edit; "" when they are one, else why not. Saving then starts from its
// bytes, and lumora_cards_from_opened makes it the quiz being made.
EMSCRIPTEN_KEEPALIVE const char* lumora_open(const uint8_t* quiz, int quizSize, const uint8_t* info, int infoSize) {
    std::vector<uint8_t> slides(quiz, quiz + (quizSize > 0 ? quizSize : 0));
    std::vector<uint8_t> lines(info, info + (infoSize > 0 ? infoSize : 0));
    QuizBytes candidate;
    std::string problem = openQuiz(slides, lines, candidate);
    if (!problem.empty()) return give(problem);
    opened = candidate;
    fromOpened = true;
    return give("");
}
// A quiz made from pictures starts from empty bytes again.
EMSCRIPTEN_KEEPALIVE void lumora_forget_opened() { fromOpened = false; }
// The opened quiz's title and slides as the quiz being made, its cards
// given the ids from `firstId` on.
EMSCRIPTEN_KEEPALIVE void lumora_cards_from_opened(int firstId) {
    title = titleOf(opened);
    cards.assign(SlideCount, Card{});
    for (size_t i = 0; i < SlideCount; ++i) {
        Card& card = cards[i];
        card.id = firstId + static_cast<int>(i);
        card.name = nameOf(opened, i);
        for (size_t line = 0; line < InfoLines; ++line) card.info[line] = infoLineOf(opened, i, line);
        slideOf(opened, i, card.slide);
        card.pictured = true;
    }
}

// ---- On paper ------------------------------------------------------------------------

// The quiz last saved as lumora-slides sheet draws it: `size` gets its width
// and height in screen pixels (each to be shown SheetAcross by SheetDown
// wide, the screen's shape) and the RGBA pixels are written to the place
// returned, valid until the next call.
EMSCRIPTEN_KEEPALIVE const uint8_t* lumora_sheet(int* size) {
    QuizSheet sheet;
    std::vector<uint8_t> info = saved.info;
    drawQuizSheet(saved.slides, hasInfoText(saved) ? &info : nullptr, MakerSmallFont, MakerLetters, sheet);
    sheetPixels.resize(sheet.pixels.size() * 4);
    for (size_t p = 0; p < sheet.pixels.size(); ++p) {
        std::memcpy(&sheetPixels[p * 4], sheet.pixels[p].data(), 3);
        sheetPixels[p * 4 + 3] = 255;
    }
    size[0] = sheet.width, size[1] = sheet.height, size[2] = SheetAcross, size[3] = SheetDown;
    return sheetPixels.data();
}

// ---- The one-file page ------------------------------------------------------------

// The web player's files the page fetches beside itself, by number.
EMSCRIPTEN_KEEPALIVE int lumora_player_file_count() { return static_cast<int>(std::size(PlayerParts)); }
EMSCRIPTEN_KEEPALIVE const char* lumora_player_file_name(int which) {
    return which >= 0 && which < lumora_player_file_count() ? PlayerParts[which].name : "";
}
// The file numbered `which`, as the page fetched it.
EMSCRIPTEN_KEEPALIVE void lumora_set_player_file(int which, const uint8_t* bytes, int size) {
    if (which < 0 || which >= lumora_player_file_count()) return;
    (player.*PlayerParts[which].bytes).assign(bytes, bytes + (size > 0 ? size : 0));
}

// The page that plays the quiz last saved, as lumora-slides page writes it
// for those files; "" when made, else why not.
EMSCRIPTEN_KEEPALIVE const char* lumora_make_page() {
    std::string name = quizFileName(title);
    std::vector<uint8_t> info = saved.info;
    bool withInfo = hasInfoText(saved);
    PlayerFiles files = player;
    std::string html(files.html.begin(), files.html.end());
    if (html.find(PlayerStyleTag) == std::string::npos) files.style.clear();
    if (html.find(PlayerIconTag) == std::string::npos) files.icon.clear();
    if (!quizPage(files, name, saved.slides, withInfo ? &info : nullptr, onePage))
        return give("index.html beside this page is not a Lumora player page");
    return give("");
}
EMSCRIPTEN_KEEPALIVE const uint8_t* lumora_page_data() { return reinterpret_cast<const uint8_t*>(onePage.data()); }
EMSCRIPTEN_KEEPALIVE int lumora_page_size() { return static_cast<int>(onePage.size()); }
EMSCRIPTEN_KEEPALIVE const char* lumora_page_file_name() {
    std::string name = quizFileName(title);
    return give(name.substr(0, name.size() - 4) + ".html");
}

} // extern "C"
