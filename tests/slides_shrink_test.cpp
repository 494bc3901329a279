// Pictures other than JPEG reduced as they are read: the size they are
// reduced to, the reducer's averages, and each kind's reduced slide against
// the one fitted from every pixel.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/resource.h>

#include <gif_lib.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include "commands/make_slides.h"
#include "commands/memory_limit.h"
#include "decoders/decode_picture.h"
#include "decoders/decoder_memory.h"
#include "picture/picture.h"
#include "picture/shrink.h"
#include "pipeline/fit.h"
#include "pipeline/picture_part.h"
#include "support/png_writer.h"
#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/tiff_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A photograph's stand-in: smooth light, fine stripes and hard edges, in
// `channels` channels; with alpha, a quarter of it is transparent, its
// colours bright there (they must not show through).
Bytes photo(int w, int h, int channels) {
    Bytes out(size_t(w) * size_t(h) * size_t(channels));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &out[(size_t(y) * size_t(w) + size_t(x)) * size_t(channels)];
            double light = 0.5 + 0.4 * std::sin(x * 0.013) * std::cos(y * 0.021);
            int stripe = (x / 3 + y / 5) % 2 ? 40 : 0;
            p[0] = uint8_t(std::clamp(light * 220 + stripe, 0.0, 255.0));
            p[channels < 3 ? 0 : 1] = uint8_t(std::clamp(light * 180 + (x > w / 2 ? 60 : 0), 0.0, 255.0));
            if (channels >= 3) p[2] = uint8_t((x * 7 + y * 3) % 256 / 2 + 60);
            if (channels == 4) {
                bool clear = ((x / 7) + (y / 7)) % 4 == 0;
                p[3] = clear ? 0 : uint8_t(255 - (x % 50));
                if (clear) p[0] = p[1] = p[2] = 255;
            }
        }
    return out;
}

// An EXIF block whose Orientation is `orientation`.
Bytes exifTurned(int orientation) {
    return {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(orientation), 0, 0, 0, 0, 0, 0, 0};
}

Bytes pngOf(int w, int h, int channels, const Bytes& pixels, int orientation = 1) {
    PngChunks chunks;
    if (orientation != 1) chunks.exif = exifTurned(orientation);
    return pngFile(w, h, channels, pixels, chunks);
}

// The same pixels in Adam7's seven passes.
Bytes interlacedPngOf(int w, int h, int channels, const Bytes& pixels) {
    PngChunks chunks;
    chunks.interlaced = true;
    return pngFile(w, h, channels, pixels, chunks);
}

Bytes webpOf(int w, int h, int channels, const Bytes& pixels, bool lossless) {
    uint8_t* encoded = nullptr;
    size_t size = channels == 4 ? (lossless ? WebPEncodeLosslessRGBA(pixels.data(), w, h, w * 4, &encoded)
                                            : WebPEncodeRGBA(pixels.data(), w, h, w * 4, 95, &encoded))
                                : (lossless ? WebPEncodeLosslessRGB(pixels.data(), w, h, w * 3, &encoded)
                                            : WebPEncodeRGB(pixels.data(), w, h, w * 3, 95, &encoded));
    Bytes file(encoded, encoded + size);
    WebPFree(encoded);
    return file;
}

int gifWrite(GifFileType* gif, const GifByteType* data, int size) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

// Palette entry i of 216 colours, six levels of each: red, green or blue `c`.
uint8_t levelOf(int i, int c) { return uint8_t((c == 0 ? i / 36 : c == 1 ? i / 6 % 6 : i % 6) * 51); }

// Each RGB pixel's nearest of the 216.
Bytes paletteIndexes(const Bytes& rgb) {
    Bytes out(rgb.size() / 3);
    for (size_t i = 0; i < out.size(); ++i) {
        auto level = [&](int c) { return (rgb[i * 3 + size_t(c)] + 25) / 51; };
        out[i] = uint8_t(level(0) * 36 + level(1) * 6 + level(2));
    }
    return out;
}

// The picture in the 216 colours, one frame.
Bytes gifOf(int w, int h, const Bytes& rgb, bool interlaced) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    ColorMapObject* colours = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 216; ++i) colours->Colors[i] = {levelOf(i, 0), levelOf(i, 1), levelOf(i, 2)};
    EGifPutScreenDesc(gif, w, h, 8, 0, colours);
    EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr);
    Bytes row = paletteIndexes(rgb);
    // Interlaced frames take their rows in the order of the four passes.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int y = interlaced ? starts[pass] : 0; y < h; y += interlaced ? steps[pass] : 1)
            EGifPutLine(gif, &row[size_t(y) * size_t(w)], w);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(colours);
    return out;
}

Bytes bmpOf(int w, int h, const Bytes& rgb) {
    Bytes out;
    stbi_write_bmp_to_func(collect, &out, w, h, 3, rgb.data());
    return out;
}

// A TIFF of `channels` bytes a pixel (grey, RGB or RGBA with unassociated
// alpha; one: palette indexes of the 216 colours) in LZW strips of 16 rows,
// or as `set` changes it. 16-bit samples keep the 8-bit value in their high
// byte and vary in their low one.
Bytes tiffOf(int w, int h, int channels, const Bytes& pixels, const std::function<void(TiffShape&)>& set = {},
             bool palette = false) {
    TiffShape shape;
    shape.width = uint32_t(w), shape.height = uint32_t(h), shape.samples = uint16_t(channels);
    shape.photometric = palette ? 3 : channels >= 3 ? 2 : 1;
    shape.extra = channels == 2 || channels == 4 ? 2 : 0;
    shape.compression = 5, shape.rowsPerStrip = 16;
    if (palette)
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 256; ++i) shape.colourMap.push_back(uint16_t(levelOf(i < 216 ? i : 0, c) * 257));
    if (set) set(shape);
    std::vector<uint16_t> samples(pixels.begin(), pixels.end());
    if (shape.bits == 16)
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint16_t(samples[i] * 257 + i % 100);
    return makeTiff(shape, samples);
}

// Tiles over the picture's right and bottom edges, 16 bits a sample.
void sixteenBitTiles(TiffShape& s) { s.bits = 16, s.tileWidth = 96, s.tileLength = 48, s.compression = 8; }
// Each sample in its own plane, in tiles over the edges.
void planarTiles(TiffShape& s) { s.planar = true, s.tileWidth = 128, s.tileLength = 32; }

// A BMP with a Windows header of 40 bytes, `rows` top to bottom (each a
// stride long), stored bottom-up unless `topDown`; `palette` is four bytes
// a colour.
Bytes bmpFile(int w, int h, int bits, bool topDown, const Bytes& palette, const Bytes& rows) {
    Bytes out = {'B', 'M'};
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) out.push_back(uint8_t(value >> (8 * i)));
    };
    uint32_t offset = 54 + uint32_t(palette.size());
    put(offset + uint32_t(rows.size()), 4), put(0, 4), put(offset, 4);
    put(40, 4), put(uint32_t(w), 4), put(uint32_t(topDown ? -h : h), 4), put(1, 2), put(uint32_t(bits), 2);
    put(0, 4), put(uint32_t(rows.size()), 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    out.insert(out.end(), palette.begin(), palette.end());
    size_t stride = (size_t(w) * size_t(bits) + 31) / 32 * 4;
    if (topDown) return out.insert(out.end(), rows.begin(), rows.end()), out;
    for (int y = h - 1; y >= 0; --y) out.insert(out.end(), rows.begin() + long(size_t(y) * stride), rows.begin() + long(size_t(y + 1) * stride));
    return out;
}

// The photograph's rows packed for `bits` a pixel: indices into a palette of
// `colours` (2^bits unless given) for 1, 4 and 8 bits, five bits of each
// colour for 16, blue-green-red(-alpha) above.
Bytes bmpRows(int w, int h, int bits, const Bytes& rgb, const Bytes& rgba, unsigned colours = 0) {
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    size_t stride = (size_t(w) * size_t(bits) + 31) / 32 * 4;
    Bytes rows(stride * size_t(h));
    for (size_t y = 0; y < size_t(h); ++y)
        for (size_t x = 0; x < size_t(w); ++x) {
            uint8_t* row = &rows[y * stride];
            const uint8_t* p = &(bits == 32 ? rgba : rgb)[(y * size_t(w) + x) * (bits == 32 ? 4 : 3)];
            if (bits == 16) {
                unsigned value = unsigned(p[0] >> 3) << 10 | unsigned(p[1] >> 3) << 5 | unsigned(p[2] >> 3);
                row[x * 2] = uint8_t(value), row[x * 2 + 1] = uint8_t(value >> 8);
                continue;
            }
            if (bits > 8) {
                uint8_t* q = row + x * size_t(bits / 8);
                q[0] = p[2], q[1] = p[1], q[2] = p[0];
                if (bits == 32) q[3] = p[3];
                continue;
            }
            unsigned index = unsigned(p[0] + p[1] + p[2]) * (colours - 1) / 765;
            size_t bit = x * size_t(bits);
            row[bit / 8] = uint8_t(row[bit / 8] | index << (8 - unsigned(bits) - bit % 8));
        }
    return rows;
}

Bytes bmpPalette(int colours) {
    Bytes palette;
    for (int i = 0; i < colours; ++i) palette.insert(palette.end(), {uint8_t(i * 13), uint8_t(i * 91), uint8_t(i * 37), 0});
    return palette;
}

double psnr(const Bytes& a, const Bytes& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::pow(double(a[i]) - b[i], 2);
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
}

// The rule: the smallest of a half, a quarter, an eighth... of each side
// that still leaves the fit twice the slide's pixels in each direction of
// the part it keeps, the picture stood upright.
TEST(SlidesShrinkRows, ReducedSizeForEachFitTurnAndCrop) {
    struct Case {
        int width, height, orientation;
        FitMode fit;
        int reducedWidth, reducedHeight; // as stored
    };
    const Case cases[] = {
        {8000, 6000, 1, FitMode::Pad, 500, 375},     // 48 MP: a sixteenth
        {4000, 3000, 1, FitMode::Crop, 500, 375},    // 12 MP: an eighth; a sixteenth is 250 across
        {4000, 3000, 1, FitMode::Stretch, 500, 375},
        {639, 479, 1, FitMode::Pad, 320, 240},       // a half, rounded up
        {638, 478, 1, FitMode::Pad, 638, 478},       // a half falls short either way: read whole ...
        {640, 300, 1, FitMode::Pad, 320, 150},       // ... but a wide one padded needs only its width
        {300, 200, 1, FitMode::Pad, 300, 200},       // never enlarged
        {6000, 1500, 1, FitMode::Pad, 375, 94},      // a panorama padded: its width counts
        {6000, 1500, 1, FitMode::Crop, 1500, 375},   // ... cropped: its height
        {16384, 16384, 1, FitMode::Pad, 256, 256},   // a square padded: its height counts
        {2560, 1920, 1, FitMode::Crop, 320, 240},
        {2560, 1920, 6, FitMode::Crop, 640, 480},    // upright it is 1920 across
        {2560, 1920, 8, FitMode::Pad, 320, 240},     // upright, padded, its 2560 rows suffice
        {2560, 1920, 3, FitMode::Crop, 320, 240},    // upside down: the same sides
        {2560, 1600, 1, FitMode::Stretch, 320, 200}, // stretched: 100 rows, twice
        {4000, 3000, 1, FitMode::Raw, 4000, 3000},   // every pixel
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        reducedSize(c.width, c.height, c.orientation, readingGoal(c.fit, PicturePart{}), w, h);
        EXPECT_EQ(w, c.reducedWidth) << c.width << "x" << c.height << " orientation " << c.orientation << " fit " << fitModeName(c.fit);
        EXPECT_EQ(h, c.reducedHeight) << c.width << "x" << c.height << " orientation " << c.orientation << " fit " << fitModeName(c.fit);
    }
    // A slide's own turn and crop: the part kept, in the stored picture, and
    // its reduced size, the crop given in the full-size pixels of the picture
    // upright and turned.
    struct Part {
        int orientation, turn;
        const char* crop; // "" for none
        FitMode fit;
        int x, y, keptWidth, keptHeight, reducedWidth, reducedHeight;
    };
    const Part parts[] = {
        {1, 0, "100 100 2000 1500", FitMode::Crop, 100, 100, 2000, 1500, 500, 375},
        {1, 90, "", FitMode::Crop, 0, 0, 4000, 3000, 500, 375},                 // 3000 across: an eighth still does
        {1, 90, "0 0 1000 2000", FitMode::Crop, 0, 2000, 2000, 1000, 1000, 500}, // the turned top left is the bottom left
        {6, 0, "0 0 1000 2000", FitMode::Crop, 0, 2000, 2000, 1000, 1000, 500},  // the same, turned by the camera
        {6, 90, "0 0 400 300", FitMode::Stretch, 3600, 2700, 400, 300, 400, 300}, // upside down in all: the far corner
        {1, 0, "3900 0 200 100", FitMode::Crop, 0, 0, 4000, 3000, 4000, 3000},  // past the picture: read whole
    };
    for (const Part& c : parts) {
        PicturePart part;
        part.turn = c.turn;
        ASSERT_TRUE(!*c.crop || cropNamed(c.crop, part)) << c.crop;
        ShrinkGoal goal = readingGoal(c.fit, part);
        int x = -1, y = -1, keptWidth = 0, keptHeight = 0, w = 0, h = 0;
        partRegion(4000, 3000, c.orientation, goal, x, y, keptWidth, keptHeight);
        reducedSize(4000, 3000, c.orientation, goal, w, h);
        std::string what = std::string("orientation ") + std::to_string(c.orientation) + " turn " + std::to_string(c.turn) + " crop " + c.crop;
        EXPECT_EQ((std::array<int, 6>{x, y, keptWidth, keptHeight, w, h}),
                  (std::array<int, 6>{c.x, c.y, c.keptWidth, c.keptHeight, c.reducedWidth, c.reducedHeight})) << what;
    }
}

// Each reduced pixel is the average of what it covers in linear light,
// parts of pixels weighed by how much of them it covers; at the picture's
// own size rows are only laid on black.
TEST(SlidesShrinkRows, AveragesInLinearLightOverWhatEachPixelCovers) {
    struct Case {
        const char* what;
        int width, height, reducedWidth, reducedHeight, channels;
        Bytes pixels, reduced;
    };
    const Case cases[] = {
        // As stored, white and three blacks average to 64 and white and black
        // to 128: in light they are a quarter and half as bright.
        {"four in one", 4, 1, 1, 1, 1, {255, 0, 0, 0}, {137, 137, 137}},
        {"two rows in one", 1, 2, 1, 1, 3, {255, 255, 255, 0, 0, 0}, {188, 188, 188}},
        // Three across into two: the middle pixel is split between them.
        {"a third and two thirds", 3, 1, 2, 1, 1, {255, 0, 0}, {213, 213, 213, 0, 0, 0}},
        {"five down into two", 1, 5, 1, 2, 1, {255, 255, 0, 0, 0}, {231, 231, 231, 0, 0, 0}},
        {"transparent parts on black", 2, 1, 1, 1, 2, {255, 255, 255, 0}, {188, 188, 188}},
        {"its own size", 2, 1, 2, 1, 4, {200, 100, 50, 128, 9, 8, 7, 255}, {100, 50, 25, 9, 8, 7}},
    };
    for (const Case& c : cases) {
        Picture picture;
        RowShrinker shrinker;
        startShrinking(shrinker, c.width, c.height, c.reducedWidth, c.reducedHeight, picture);
        size_t row = size_t(c.width) * size_t(c.channels);
        for (int y = 0; y < c.height; ++y) {
            EXPECT_FALSE(shrinkingDone(shrinker)) << c.what;
            shrinkRow(shrinker, &c.pixels[size_t(y) * row], c.channels);
        }
        EXPECT_TRUE(shrinkingDone(shrinker)) << c.what;
        EXPECT_EQ(picture.width, c.reducedWidth) << c.what;
        EXPECT_EQ(picture.rgb, c.reduced) << c.what;
    }
}

struct Kind {
    const char* what;
    std::function<Bytes(int w, int h, const Bytes& rgb, const Bytes& rgba)> file;
    // Of the slide from the reduced picture against that from every pixel:
    // libwebp reduces a lossy picture averaging stored values, not light.
    double leastPsnr;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"PNG", [](int w, int h, const Bytes& rgb, const Bytes&) { return pngOf(w, h, 3, rgb); }, 50},
        {"PNG with alpha", [](int w, int h, const Bytes&, const Bytes& rgba) { return pngOf(w, h, 4, rgba); }, 50},
        {"interlaced PNG", [](int w, int h, const Bytes& rgb, const Bytes&) { return interlacedPngOf(w, h, 3, rgb); }, 50},
        {"lossy WebP", [](int w, int h, const Bytes& rgb, const Bytes&) { return webpOf(w, h, 3, rgb, false); }, 48},
        {"lossless WebP with alpha", [](int w, int h, const Bytes&, const Bytes& rgba) { return webpOf(w, h, 4, rgba, true); }, 50},
        {"lossy WebP with alpha", [](int w, int h, const Bytes&, const Bytes& rgba) { return webpOf(w, h, 4, rgba, false); }, 50},
        {"GIF", [](int w, int h, const Bytes& rgb, const Bytes&) { return gifOf(w, h, rgb, false); }, 50},
        {"interlaced GIF", [](int w, int h, const Bytes& rgb, const Bytes&) { return gifOf(w, h, rgb, true); }, 50},
        {"BMP", [](int w, int h, const Bytes& rgb, const Bytes&) { return bmpOf(w, h, rgb); }, 50},
        {"TIFF in LZW strips", [](int w, int h, const Bytes& rgb, const Bytes&) { return tiffOf(w, h, 3, rgb); }, 50},
        {"16-bit TIFF in tiles",
         [](int w, int h, const Bytes& rgb, const Bytes&) { return tiffOf(w, h, 3, rgb, sixteenBitTiles); }, 50},
        {"16-bit TIFF with alpha in planar strips",
         [](int w, int h, const Bytes&, const Bytes& rgba) {
             return tiffOf(w, h, 4, rgba, [](TiffShape& s) { s.bits = 16, s.planar = true, s.predictor = 2; });
         }, 50},
        {"TIFF with alpha in planar tiles",
         [](int w, int h, const Bytes&, const Bytes& rgba) { return tiffOf(w, h, 4, rgba, planarTiles); }, 50},
        {"palette TIFF",
         [](int w, int h, const Bytes& rgb, const Bytes&) { return tiffOf(w, h, 1, paletteIndexes(rgb), {}, true); }, 50},
    };
    return all;
}

// For every kind: read with the fit's goal, the picture is small, keeps its
// own size for messages, and its slide is the one fitted from every pixel
// within what the kind's own reduction allows.
TEST(SlidesShrinkRows, EachKindReducedMakesTheSlideOfEveryPixel) {
    constexpr int W = 1000, H = 700;
    Bytes rgb = photo(W, H, 3), rgba = photo(W, H, 4);
    for (const Kind& kind : kinds())
        for (FitMode fit : {FitMode::Pad, FitMode::Crop, FitMode::Stretch}) {
            Bytes file = kind.file(W, H, rgb, rgba);
            Picture whole, reduced;
            std::string error;
            ASSERT_TRUE(decodePicture(file, false, whole, error)) << kind.what << ": " << error;
            ASSERT_TRUE(decodePicture(file, false, reduced, error, PictureLimits{}, shrinkGoal(fit))) << kind.what << ": " << error;
            int w = 0, h = 0;
            reducedSize(W, H, 1, shrinkGoal(fit), w, h);
            EXPECT_EQ(whole.width, W) << kind.what;
            EXPECT_EQ(reduced.width, w) << kind.what << " " << fitModeName(fit);
            EXPECT_EQ(reduced.height, h) << kind.what << " " << fitModeName(fit);
            int fullWidth = 0, fullHeight = 0;
            fullSize(reduced, fullWidth, fullHeight);
            EXPECT_EQ(fullWidth, W) << kind.what;
            EXPECT_EQ(fullHeight, H) << kind.what;
            Bytes fromWhole, fromReduced;
            fitPicture(whole, fit, fromWhole);
            fitPicture(reduced, fit, fromReduced);
            EXPECT_GT(psnr(fromWhole, fromReduced), kind.leastPsnr) << kind.what << " " << fitModeName(fit);
        }
}

// The common BMPs are read a row at a time, the rest by stb whole: either
// way the picture is stb's, reduced or not, byte for byte, and make counts
// only the ones read by rows as read reduced.
TEST(SlidesShrinkRows, BmpRowsAreStbsPicture) {
    constexpr int W = 701, H = 451; // odd, so that rows are padded
    Bytes rgb = photo(W, H, 3), rgba = photo(W, H, 4), unset = bmpRows(W, H, 32, rgb, rgba);
    for (size_t i = 3; i < unset.size(); i += 4) unset[i] = 0;
    struct Case {
        const char* what;
        Bytes file;
        bool byRows;
    };
    const Case cases[] = {
        {"1 bit", bmpFile(W, H, 1, false, bmpPalette(2), bmpRows(W, H, 1, rgb, rgba)), true},
        {"4 bits", bmpFile(W, H, 4, false, bmpPalette(16), bmpRows(W, H, 4, rgb, rgba)), true},
        {"4 bits, fewer colours than indices", bmpFile(W, H, 4, false, bmpPalette(9), bmpRows(W, H, 4, rgb, rgba, 9)), true},
        {"8 bits", bmpFile(W, H, 8, false, bmpPalette(256), bmpRows(W, H, 8, rgb, rgba)), true},
        {"8 bits top-down", bmpFile(W, H, 8, true, bmpPalette(256), bmpRows(W, H, 8, rgb, rgba)), true},
        {"24 bits", bmpFile(W, H, 24, false, {}, bmpRows(W, H, 24, rgb, rgba)), true},
        {"24 bits top-down", bmpFile(W, H, 24, true, {}, bmpRows(W, H, 24, rgb, rgba)), true},
        {"24 bits as stb writes it", bmpOf(W, H, rgb), true},
        {"32 bits with alpha", bmpFile(W, H, 32, false, {}, bmpRows(W, H, 32, rgb, rgba)), true},
        {"32 bits, alpha all zero", bmpFile(W, H, 32, true, {}, unset), true},
        {"16 bits, read by stb", bmpFile(W, H, 16, false, {}, bmpRows(W, H, 16, rgb, rgba)), false},
    };
    for (const Case& c : cases)
        for (FitMode fit : {FitMode::Raw, FitMode::Pad, FitMode::Crop}) {
            int w = 0, h = 0, channels = 0;
            uint8_t* decoded = stbi_load_from_memory(c.file.data(), int(c.file.size()), &w, &h, &channels, 0);
            ASSERT_NE(decoded, nullptr) << c.what << ": " << stbi_failure_reason();
            Picture expected, read;
            RowShrinker shrinker;
            startShrinking(shrinker, w, h, 1, shrinkGoal(fit), expected);
            for (size_t y = 0; y < size_t(h); ++y) shrinkRow(shrinker, decoded + y * size_t(w) * size_t(channels), channels);
            stbi_image_free(decoded);
            std::string error;
            ASSERT_TRUE(decodePicture(c.file, false, read, error, PictureLimits{}, shrinkGoal(fit))) << c.what << ": " << error;
            EXPECT_EQ(read.width, expected.width) << c.what << " " << fitModeName(fit);
            EXPECT_EQ(read.height, expected.height) << c.what << " " << fitModeName(fit);
            EXPECT_TRUE(read.rgb == expected.rgb) << c.what << " " << fitModeName(fit);
            EXPECT_EQ(decodesReduced(c.file.data(), DecoderStartBytes, shrinkGoal(fit)), c.byRows && fit != FitMode::Raw)
                << c.what << " " << fitModeName(fit);
        }
}

// A WebP that libwebp cannot reduce itself is decoded a piece at a time
// and its rows reduced as they come: the same picture, byte for byte, as
// the one decoded at once and reduced from its rows, a slide's own crop
// cut at its own pixel; make counts all but the lossless ones (which
// libwebp holds whole) as read reduced.
TEST(SlidesShrinkRows, WebpRowsAsTheyAreDecodedAreThePictureDecodedAtOnce) {
    constexpr int W = 1000, H = 700;
    Bytes rgb = photo(W, H, 3), rgba = photo(W, H, 4);
    ShrinkGoal crop = shrinkGoal(FitMode::Crop);
    crop.partX = 101, crop.partY = 51, crop.partWidth = 661, crop.partHeight = 501; // odd, where libwebp's would be even
    struct Case {
        const char* what;
        Bytes file;
        ShrinkGoal goal;
        bool counted;
    };
    const Case cases[] = {
        {"lossless", webpOf(W, H, 3, rgb, true), shrinkGoal(FitMode::Pad), false},
        {"lossless with alpha", webpOf(W, H, 4, rgba, true), shrinkGoal(FitMode::Crop), false},
        {"lossless, not reduced", webpOf(W, H, 4, rgba, true), {}, false},
        {"lossy with alpha", webpOf(W, H, 4, rgba, false), shrinkGoal(FitMode::Stretch), true},
        {"lossy with alpha, not reduced", webpOf(W, H, 4, rgba, false), {}, false},
        {"lossy with a crop", webpOf(W, H, 3, rgb, false), crop, true},
        {"lossy, not reduced", webpOf(W, H, 3, rgb, false), {}, false},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        uint8_t* decoded = WebPDecodeRGBA(c.file.data(), c.file.size(), &w, &h);
        ASSERT_NE(decoded, nullptr) << c.what;
        Picture expected, read;
        RowShrinker shrinker;
        startShrinking(shrinker, w, h, 1, c.goal, expected);
        for (size_t y = 0; y < size_t(h); ++y) shrinkRow(shrinker, decoded + y * size_t(w) * 4, 4);
        WebPFree(decoded);
        std::string error;
        ASSERT_TRUE(decodePicture(c.file, false, read, error, PictureLimits{}, c.goal)) << c.what << ": " << error;
        EXPECT_EQ(read.width, expected.width) << c.what;
        EXPECT_EQ(read.height, expected.height) << c.what;
        EXPECT_EQ(read.cropTaken, c.goal.partWidth > 0) << c.what;
        EXPECT_TRUE(read.rgb == expected.rgb) << c.what;
        EXPECT_EQ(decodesReduced(c.file.data(), DecoderStartBytes, c.goal), c.counted) << c.what;
    }
}

// An interlaced PNG's passes, added to the reduced picture pixel by pixel,
// make the same bytes as the same pixels in rows, for every size and part
// (odd sizes, so that passes miss columns and rows at the edges).
TEST(SlidesShrinkRows, InterlacedPngPassesMakeTheBytesOfItsRows) {
    constexpr int W = 997, H = 703;
    ShrinkGoal part = shrinkGoal(FitMode::Crop);
    part.partX = 101, part.partY = 53, part.partWidth = 661, part.partHeight = 501;
    const std::pair<const char*, ShrinkGoal> goals[] = {
        {"its own size", {}}, {"pad", shrinkGoal(FitMode::Pad)}, {"crop", shrinkGoal(FitMode::Crop)}, {"a part", part}};
    for (int channels : {3, 4}) {
        Bytes pixels = photo(W, H, channels), rows = pngOf(W, H, channels, pixels);
        Bytes passes = interlacedPngOf(W, H, channels, pixels);
        for (const auto& [what, goal] : goals) {
            Picture fromRows, fromPasses;
            std::string error;
            ASSERT_TRUE(decodePicture(rows, false, fromRows, error, PictureLimits{}, goal)) << what << ": " << error;
            ASSERT_TRUE(decodePicture(passes, false, fromPasses, error, PictureLimits{}, goal)) << what << ": " << error;
            EXPECT_EQ(fromPasses.width, fromRows.width) << what << ", " << channels << " channels";
            EXPECT_EQ(fromPasses.height, fromRows.height) << what << ", " << channels << " channels";
            EXPECT_EQ(fromPasses.cropTaken, fromRows.cropTaken) << what;
            EXPECT_TRUE(fromPasses.rgb == fromRows.rgb) << what << ", " << channels << " channels";
            EXPECT_EQ(decodesReduced(passes.data(), DecoderStartBytes, goal), goal.across > 0) << what;
        }
    }
}

// The PNG with its eXIf chunk moved after its pixels, as PNG allows.
Bytes exifAfterPixels(const Bytes& png) {
    Bytes out(png.begin(), png.begin() + 8), exif;
    for (size_t at = 8; at + 12 <= png.size();) {
        size_t size = size_t{png[at]} << 24 | size_t{png[at + 1]} << 16 | size_t{png[at + 2]} << 8 | png[at + 3];
        std::string kind(png.begin() + long(at + 4), png.begin() + long(at + 8));
        if (kind == "IEND") out.insert(out.end(), exif.begin(), exif.end());
        Bytes& to = kind == "eXIf" ? exif : out;
        to.insert(to.end(), png.begin() + long(at), png.begin() + long(at + size + 12));
        at += size + 12;
    }
    return out;
}

// The picture is reduced for the part it keeps as it stands upright and
// turned by its slide, and turned once reduced: a slide's own turn and
// crop, in the full-size pixels of the picture upright and turned, keep the
// same part read reduced as read whole, however the camera stored it,
// wherever the PNG's eXIf chunk lies, and in a TIFF's strips or tiles.
TEST(SlidesShrinkRows, ASlidesOwnTurnAndCropKeepTheirPartReadReduced) {
    constexpr int W = 1000, H = 720; // a crop of 660 by 500 fits either way up, and can be halved
    Bytes rgb = photo(W, H, 3);
    enum class Stored { Png, PngExifAfterPixels, TiffStrips, TiffTiles16 };
    const std::pair<int, Stored> stored[] = {{1, Stored::Png},        {3, Stored::Png},
                                             {6, Stored::Png},        {8, Stored::Png},
                                             {6, Stored::PngExifAfterPixels}, {6, Stored::TiffStrips},
                                             {3, Stored::TiffTiles16}, {8, Stored::TiffTiles16}};
    for (auto [orientation, kind] : stored) {
        auto turned = [orientation = orientation](TiffShape& s) { s.orientation = uint16_t(orientation); };
        auto turnedTiles = [&](TiffShape& s) { sixteenBitTiles(s), turned(s); };
        Bytes file = kind == Stored::Png                  ? pngOf(W, H, 3, rgb, orientation)
                     : kind == Stored::PngExifAfterPixels ? exifAfterPixels(pngOf(W, H, 3, rgb, orientation))
                     : kind == Stored::TiffStrips         ? tiffOf(W, H, 3, rgb, turned)
                                                          : tiffOf(W, H, 3, rgb, turnedTiles);
        const char* kindName = kind == Stored::Png ? "PNG" : kind == Stored::PngExifAfterPixels ? "PNG, eXIf after the pixels"
                               : kind == Stored::TiffStrips ? "TIFF in strips" : "16-bit TIFF in tiles";
        Picture upright;
        std::string error;
        ASSERT_TRUE(decodePicture(file, false, upright, error)) << error;
        for (int turn : {0, 90, 180, 270})
            for (const char* crop : {"", "40 40 660 500"}) {
                PicturePart part;
                part.turn = turn;
                ASSERT_TRUE(!*crop || cropNamed(crop, part));
                Picture whole = upright, reduced;
                std::string what = std::string(kindName) + " orientation " + std::to_string(orientation) + " turn " +
                                   std::to_string(turn) + " crop " + crop;
                ASSERT_TRUE(decodePicture(file, false, reduced, error, PictureLimits{}, readingGoal(FitMode::Crop, part))) << what;
                ASSERT_EQ(partProblem(whole.width, whole.height, part), "") << what;
                EXPECT_EQ(reduced.cropTaken, part.cropped) << what;
                takePart(whole, part);
                takePart(reduced, part);
                EXPECT_LT(reduced.width, whole.width) << what;
                EXPECT_EQ(reduced.width < reduced.height, whole.width < whole.height) << what << ": standing the same way";
                int fullWidth = 0, fullHeight = 0;
                fullSize(reduced, fullWidth, fullHeight);
                EXPECT_EQ(fullWidth, whole.width) << what;
                EXPECT_EQ(fullHeight, whole.height) << what;
                Bytes fromWhole, fromReduced;
                fitPicture(whole, FitMode::Crop, fromWhole);
                fitPicture(reduced, FitMode::Crop, fromReduced);
                EXPECT_GT(psnr(fromWhole, fromReduced), 45) << what;
            }
    }
}

// A file cut short is refused read reduced as read whole.
TEST(SlidesShrinkRows, ACutPictureIsRefusedReducedToo) {
    constexpr int W = 900, H = 600;
    Bytes rgb = photo(W, H, 3), rgba = photo(W, H, 4);
    for (const Kind& kind : kinds()) {
        Bytes file = kind.file(W, H, rgb, rgba);
        Bytes cut(file.begin(), file.begin() + long(file.size() * 2 / 3));
        Picture picture;
        std::string error;
        EXPECT_FALSE(decodePicture(cut, false, picture, error, PictureLimits{}, shrinkGoal(FitMode::Pad))) << kind.what;
        EXPECT_FALSE(error.empty()) << kind.what;
        EXPECT_TRUE(picture.rgb.empty()) << kind.what;
    }
    // A TIFF's directory comes after its strips, so that a cut loses it: a
    // strip in the middle damaged instead fails once rows are reduced.
    Bytes tiff = tiffOf(W, H, 3, rgb);
    std::fill(tiff.begin() + long(tiff.size() / 2), tiff.begin() + long(tiff.size() / 2 + 64), 0xFF);
    Picture picture;
    std::string error;
    EXPECT_FALSE(decodePicture(tiff, false, picture, error, PictureLimits{}, shrinkGoal(FitMode::Pad)));
    EXPECT_NE(error.find("holds LZW data that is damaged"), std::string::npos) << error;
    EXPECT_TRUE(picture.rgb.empty());
}

// Whether a decoder holds only the reduced picture is told from the file's
// first bytes and the goal alone, before make starts its workers.
TEST(SlidesShrinkRows, DecodesReducedToldFromTheFirstBytes) {
    constexpr int W = 64, H = 48;
    Bytes rgb = photo(W, H, 3), rgba = photo(W, H, 4);
    Bytes interlaced = interlacedPngOf(W, H, 3, rgb), jpeg;
    stbi_write_jpg_to_func(collect, &jpeg, W, H, 3, rgb.data(), 90);
    PicturePart cropped;
    ASSERT_TRUE(cropNamed("0 0 32 24", cropped));
    ShrinkGoal pad = readingGoal(FitMode::Pad, PicturePart{}), crop = readingGoal(FitMode::Crop, cropped);
    ShrinkGoal raw = readingGoal(FitMode::Raw, PicturePart{});
    struct Case {
        const char* what;
        Bytes file;
        ShrinkGoal goal;
        bool reduced;
    };
    const Case cases[] = {
        {"PNG", pngOf(W, H, 3, rgb), pad, true},
        {"interlaced PNG", interlaced, pad, true},
        {"JPEG", jpeg, pad, true},
        {"JPEG with a crop", jpeg, crop, false},
        {"lossy WebP", webpOf(W, H, 3, rgb, false), pad, true},
        {"lossy WebP with alpha", webpOf(W, H, 4, rgba, false), pad, true},
        {"lossless WebP", webpOf(W, H, 3, rgb, true), pad, false},
        {"GIF", gifOf(W, H, rgb, false), pad, true},
        {"BMP", bmpOf(W, H, rgb), pad, true},
        {"TIFF in strips", tiffOf(W, H, 3, rgb), pad, true},
        {"big-endian TIFF in tiles, with a crop",
         tiffOf(W, H, 3, rgb, [](TiffShape& s) { s.bigEndian = true, s.tileWidth = s.tileLength = 16; }), crop, true},
        {"TIFF read raw", tiffOf(W, H, 3, rgb), raw, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodesReduced(c.file.data(), std::min(c.file.size(), DecoderStartBytes), c.goal), c.reduced) << c.what;
}

// Make's workers share the memory it may have: a picture read reduced
// counts the reduced picture and the file its decoder holds, one read
// whole (fit raw, or decoded whole first) a whole photograph.
TEST(SlidesShrinkRows, MakeCountsWorkersByWhatEachHolds) {
    if (!OutOfMemoryIsAMessage) GTEST_SKIP() << "an ASan build needs more address space than the limit set here";
    std::string dir = scratchDirectory("SlidesShrinkWorkers");
    writeFile(dir + "/small.png", pngOf(1000, 700, 3, photo(1000, 700, 3)));
    // Sparse files of 200 MiB, which take no room on the disc: a JPEG's is
    // held whole as it is decoded, a PNG's read as it is decoded.
    writeFile(dir + "/big.png", pngOf(16, 16, 3, photo(16, 16, 3)));
    writeFile(dir + "/big.jpg", {0xFF, 0xD8, 0xFF, 0xE0});
    for (const char* name : {"/big.png", "/big.jpg"}) std::filesystem::resize_file(dir + name, 200u << 20);
    // Reduced pass by pass; held whole by libwebp, as its first bytes tell.
    writeFile(dir + "/interlaced.png", interlacedPngOf(1000, 700, 3, photo(1000, 700, 3)));
    writeFile(dir + "/lossless.webp", webpOf(1000, 700, 3, photo(1000, 700, 3), true));
    writeFile(dir + "/small.tif", tiffOf(1000, 700, 3, photo(1000, 700, 3)));
    auto slides = [&](const std::string& name, FitMode fit = FitMode::Pad) {
        SlideWork work;
        work.path = dir + "/" + name, work.fit = fit;
        return std::vector<SlideWork>(20, work);
    };
    unsigned unlimited = slideWorkers(slides("small.png"));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = std::min<rlim_t>(before.rlim_max, rlim_t{1} << 30);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    unsigned reduced = slideWorkers(slides("small.png")), whole = slideWorkers(slides("small.png", FitMode::Raw));
    unsigned largeJpeg = slideWorkers(slides("big.jpg")), largePng = slideWorkers(slides("big.png"));
    unsigned interlacedPng = slideWorkers(slides("interlaced.png")), losslessWebp = slideWorkers(slides("lossless.webp"));
    unsigned tiff = slideWorkers(slides("small.tif")), wholeTiff = slideWorkers(slides("small.tif", FitMode::Raw));
    unsigned asked = slideWorkers(slides("small.png", FitMode::Raw), 5);
    setrlimit(RLIMIT_AS, &before);
    EXPECT_EQ(interlacedPng, reduced);
    EXPECT_EQ(losslessWebp, 1u);
    EXPECT_EQ(whole, 1u);
    EXPECT_EQ(largeJpeg, 1u);
    EXPECT_GE(reduced, std::min(unlimited, 4u));
    EXPECT_EQ(largePng, reduced);
    EXPECT_GE(tiff, std::min(unlimited, 4u)) << "a TIFF is read a strip at a time";
    EXPECT_EQ(wholeTiff, 1u);
    EXPECT_EQ(asked, 5u) << "--jobs is taken as asked";
}

} // namespace
