// TIFF pictures as lumora-slides reads them: every colour kind under every
// compression and layout it takes, turned upright, the refusals named, damaged
// files refused without a crash, and files made by another writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "decoders/decode_picture.h"
#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/tiff_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One colour kind, in the codes of the TIFF tags. photometric is 0 for white-is-zero, 1 for
// black-is-zero, 2 for RGB and 3 for palette. extra says what a sample beyond the colours means: 0
// unspecified, 1 associated alpha (colours already multiplied by it), 2 unassociated alpha.
struct Kind {
    const char* name;
    uint16_t photometric, samples, bits, extra;
};

// Each row gives name, photometric, samples, bits, extra. samples counts the extra one too, so
// grey and alpha has 2 and RGBA has 4.
const Kind Kinds[] = {
    {"bilevel white-is-zero", 0, 1, 1, 0}, {"grey 2-bit", 1, 1, 2, 0},       {"grey 4-bit", 1, 1, 4, 0},
    {"grey 8-bit", 1, 1, 8, 0},            {"white-is-zero 8-bit", 0, 1, 8, 0}, {"grey 16-bit", 1, 1, 16, 0},
    {"grey and alpha", 1, 2, 8, 2},        {"palette 1-bit", 3, 1, 1, 0},    {"palette 2-bit", 3, 1, 2, 0},
    {"palette 4-bit", 3, 1, 4, 0},         {"palette 8-bit", 3, 1, 8, 0},    {"RGB 8-bit", 2, 3, 8, 0},
    {"RGB 16-bit", 2, 3, 16, 0},           {"RGBA unassociated", 2, 4, 8, 2}, {"RGBA associated", 2, 4, 8, 1},
    {"RGBA 16-bit", 2, 4, 16, 2},          {"RGB and an unspecified extra", 2, 4, 8, 0},
};

// Sample k of pixel (x, y): values over the whole range of `bits`.
uint16_t sampleOf(const Kind& kind, uint32_t x, uint32_t y, uint32_t k) {
    // The odd multipliers make neighbouring pixels, rows and samples differ, so a swapped channel
    // or a shifted row shows up as wrong colours. Pixel (1, 0) gives 37 for sample 0 and 90 for
    // sample 1.
    uint32_t most = (1u << kind.bits) - 1, v = (x * 37 + y * 101 + k * 53) % 256;
    // Times 257 puts v in both bytes, and odd columns add 1 so that the bytes differ. With v = 10
    // the sample is 2571, which comes back as 10, while the same bytes swapped make 2826 and come
    // back as 11. 255 * 257 + 1 would wrap to 0, which does no harm because the expected colour is
    // worked out from this same function.
    if (kind.bits == 16) return static_cast<uint16_t>(v * 257 + (x & 1)); // the low byte shows too
    // Below 8 bits the values step through the whole small range: a 2-bit row 0 runs 0, 1, 2, 3,
    // 0. Each lower row starts 3 further on.
    return static_cast<uint16_t>(kind.bits == 8 ? v : (x + 3 * y + k) % (most + 1));
}

// Entry i of the palette: red, green, blue 8-bit values, written as 16-bit.
uint8_t paletteOf(uint32_t i, int c) { return static_cast<uint8_t>((i * 71 + 30 + c * 90) % 256); }

// Lays the palette out as the TIFF ColorMap tag wants it: all the reds, then all the greens, then
// all the blues. For 4 bits that is 48 values, with the green of entry 5 at 16 + 5 = 21.
std::vector<uint16_t> colourMap(uint16_t bits) {
    uint32_t entries = 1u << bits;
    std::vector<uint16_t> map(3 * entries);
    for (uint32_t i = 0; i < entries; ++i)
        for (int c = 0; c < 3; ++c) map[c * entries + i] = static_cast<uint16_t>(paletteOf(i, c) * 257);
    return map;
}

// Scales a sample to 0..255. From 16 bits it rounds to the nearest, undoing the times 257. For 1,
// 2, 4 and 8 bits the largest value divides 255, so the division is exact: 4-bit 7 gives 7 * 255 /
// 15 = 119.
uint8_t eightBits(uint32_t v, uint16_t bits) {
    return static_cast<uint8_t>(bits == 16 ? (v + 128) / 257 : v * 255 / ((1u << bits) - 1));
}

// What the slide tool must see at (x, y).
std::array<uint8_t, 3> expectedColour(const Kind& kind, uint32_t x, uint32_t y) {
    std::array<uint8_t, 3> rgb{};
    uint16_t first = sampleOf(kind, x, y, 0);
    // A palette sample is an index, so it is looked up and never scaled.
    if (kind.photometric == 3) {
        for (int c = 0; c < 3; ++c) rgb[c] = paletteOf(first, c);
    } else if (kind.photometric == 2) {
        for (uint32_t c = 0; c < 3; ++c) rgb[c] = eightBits(sampleOf(kind, x, y, c), kind.bits);
    } else {
        uint8_t grey = eightBits(first, kind.bits);
        // White-is-zero is inverted after scaling to 8 bits: a stored 0 becomes 255.
        rgb.fill(kind.photometric == 0 ? static_cast<uint8_t>(255 - grey) : grey);
    }
    // Only unassociated alpha is multiplied in here, which amounts to laying the picture over
    // black. Associated alpha is already in the colours, and an unspecified extra sample is
    // ignored, so both leave the colours as stored. Alpha is the last sample; a colour of 200
    // under alpha 128 gives (25600 + 127) / 255 = 100.
    if (kind.extra == 2) {
        unsigned alpha = eightBits(sampleOf(kind, x, y, kind.samples - 1u), kind.bits);
        for (uint8_t& c : rgb) c = static_cast<uint8_t>((c * alpha + 127) / 255);
    }
    return rgb;
}

// Writes the test picture of one kind. The caller's shape decides size, layout and compression;
// the colour fields are overwritten from the kind, in a copy, so the caller's shape keeps its own.
Bytes tiffOf(const Kind& kind, TiffShape shape) {
    shape.photometric = kind.photometric, shape.samples = kind.samples, shape.bits = kind.bits, shape.extra = kind.extra;
    if (kind.photometric == 3) shape.colourMap = colourMap(kind.bits);
    // Samples are listed row by row, pixel by pixel, with a pixel's samples side by side. The
    // order is the same for planar and tiled shapes, so arranging them is left to makeTiff.
    std::vector<uint16_t> samples;
    for (uint32_t y = 0; y < shape.height; ++y)
        for (uint32_t x = 0; x < shape.width; ++x)
            for (uint32_t k = 0; k < kind.samples; ++k) samples.push_back(sampleOf(kind, x, y, k));
    return makeTiff(shape, samples);
}

// Decodes a file and compares each pixel with expectedColour. A failed ASSERT leaves only this
// function, so the loops that call it go on to their next combination; what names the combination
// in the message.
void expectPicture(const Bytes& file, const Kind& kind, const TiffShape& shape, const std::string& what) {
    Picture picture;
    std::string error;
    ASSERT_TRUE(decodePicture(file, false, picture, error)) << what << ": " << error;
    ASSERT_EQ(picture.width, static_cast<int>(shape.width)) << what;
    ASSERT_EQ(picture.height, static_cast<int>(shape.height)) << what;
    // Counts wrong components but reports only the first three, so that one broken layout does not
    // flood the log.
    int wrong = 0;
    for (uint32_t y = 0; y < shape.height; ++y)
        for (uint32_t x = 0; x < shape.width; ++x) {
            std::array<uint8_t, 3> want = expectedColour(kind, x, y);
            // The decoded picture is three bytes a pixel with no padding between rows: in a
            // picture 13 wide, pixel (2, 1) starts at (13 + 2) * 3 = 45.
            const uint8_t* got = &picture.rgb[(y * shape.width + x) * 3];
            for (int c = 0; c < 3; ++c)
                if (got[c] != want[c] && wrong++ < 3)
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " component " << c << " is " << int{got[c]}
                                  << ", not " << int{want[c]};
        }
}

// A compression code with its predictor: 1 stores samples as they are, 2 stores each as its
// difference from the one to its left.
struct Packing {
    const char* name;
    uint16_t compression, predictor;
};

// EveryLayout picks entries of this table by position (0, 1, 3 and 6), so new ones belong at the
// end, or the positions there must change too.
const Packing Packings[] = {{"uncompressed", 1, 1}, {"PackBits", 32773, 1}, {"LZW", 5, 1},
                            {"LZW with the predictor", 5, 2}, {"Deflate", 8, 1}, {"old Deflate code", 32946, 1},
                            {"Deflate with the predictor", 8, 2}};

TEST(SlidesTiff, EveryColourKindUnderEveryCompression) {
    for (const Kind& kind : Kinds)
        for (const Packing& packing : Packings) {
            if (packing.predictor == 2 && kind.bits < 8) continue; // refused, below
            TiffShape shape;
            // A row of 13 one-bit pixels takes 2 bytes with 3 bits unused, and 7 rows in strips of
            // 3 make strips of 3, 3 and 1.
            shape.width = 13, shape.height = 7, shape.rowsPerStrip = 3; // rows end inside a byte, last strip short
            shape.compression = packing.compression, shape.predictor = packing.predictor;
            expectPicture(tiffOf(kind, shape), kind, shape, std::string(kind.name) + ", " + packing.name);
        }
}

TEST(SlidesTiff, EveryLayout) {
    // A layout is a change made to a shape that already has its size and compression, so each
    // entry sets only what sets it apart.
    struct Layout {
        const char* name;
        std::function<void(TiffShape&)> set;
    };
    const Layout layouts[] = {
        {"big-endian", [](TiffShape& s) { s.bigEndian = true; }},
        {"one strip", [](TiffShape& s) { s.rowsPerStrip = 1000; }},
        {"a strip a row", [](TiffShape& s) { s.rowsPerStrip = 1; }},
        {"tiles over the edges", [](TiffShape& s) { s.tileWidth = 16, s.tileLength = 16; }},
        {"planar strips", [](TiffShape& s) { s.planar = true; }},
        {"planar big-endian tiles", [](TiffShape& s) { s.planar = true, s.bigEndian = true, s.tileWidth = s.tileLength = 32; }},
        {"bits stored backwards", [](TiffShape& s) { s.reversedBits = true; }},
    };
    // A few kinds stand for the rest: samples smaller than a byte, palette indexes, two-byte
    // samples that byte order matters to, and four samples to split into planes.
    const Kind kinds[] = {{"grey 4-bit", 1, 1, 4, 0}, {"palette 8-bit", 3, 1, 8, 0}, {"RGB 16-bit", 2, 3, 16, 0},
                          {"RGBA unassociated", 2, 4, 8, 2}};
    for (const Layout& layout : layouts)
        for (const Kind& kind : kinds)
            for (const Packing& packing : {Packings[0], Packings[3], Packings[6], Packings[1]}) {
                // This leaves the 4-bit grey kind with the uncompressed and PackBits packings
                // only.
                if (packing.predictor == 2 && kind.bits < 8) continue;
                TiffShape shape;
                // In strips of 5, 21 rows leave a last strip of 1 row. Tiles of 16 need 3 across
                // and 2 down, and the last column and the last row of tiles each hold only 5
                // picture pixels.
                shape.width = 37, shape.height = 21, shape.rowsPerStrip = 5;
                shape.compression = packing.compression, shape.predictor = packing.predictor;
                // The layout comes after the defaults because some layouts replace rowsPerStrip;
                // set earlier, their value would be overwritten by 5.
                layout.set(shape);
                expectPicture(tiffOf(kind, shape), kind, shape,
                              std::string(layout.name) + ", " + kind.name + ", " + packing.name);
            }
}

// Stored as  10 20 30  the picture is shown turned as its orientation says.
//            40 50 60
TEST(SlidesTiff, TurnedUprightByOrientation) {
    // Orientations 5 to 8 swap the sides, so the 3 by 2 picture comes out 2 wide. Orientation 6 is
    // a quarter turn clockwise: the left column read upwards, 40 10, becomes the top row. 9 is
    // outside the range TIFF defines and is shown as stored.
    const struct {
        uint16_t orientation;
        int width;
        std::vector<uint8_t> shown;
    } cases[] = {
        {1, 3, {10, 20, 30, 40, 50, 60}}, {2, 3, {30, 20, 10, 60, 50, 40}}, {3, 3, {60, 50, 40, 30, 20, 10}},
        {4, 3, {40, 50, 60, 10, 20, 30}}, {5, 2, {10, 40, 20, 50, 30, 60}}, {6, 2, {40, 10, 50, 20, 60, 30}},
        {7, 2, {60, 30, 50, 20, 40, 10}}, {8, 2, {30, 60, 20, 50, 10, 40}}, {9, 3, {10, 20, 30, 40, 50, 60}},
    };
    for (const auto& c : cases) {
        TiffShape shape;
        shape.width = 3, shape.height = 2, shape.photometric = 1, shape.samples = 1, shape.orientation = c.orientation;
        Picture picture;
        std::string error;
        ASSERT_TRUE(decodePicture(makeTiff(shape, {10, 20, 30, 40, 50, 60}), false, picture, error)) << error;
        EXPECT_EQ(picture.width, c.width) << c.orientation;
        std::vector<uint8_t> grey;
        // The picture is grey, so one component of each pixel is enough to see the order.
        for (size_t i = 0; i < picture.rgb.size(); i += 3) grey.push_back(picture.rgb[i]);
        EXPECT_EQ(grey, c.shown) << "orientation " << c.orientation;
    }
}

// A small LZW RGB picture to damage, in one strip: its directory comes after the data.
Bytes goodTiff(uint16_t compression = 5, std::function<void(TiffShape&)> set = {}) {
    TiffShape shape;
    shape.width = 20, shape.height = 10, shape.rowsPerStrip = 10, shape.compression = compression;
    // The change is made before the samples are sized and filled, so that a different samples or
    // bits gives matching data: one sample a pixel needs 200 values, four need 800.
    if (set) set(shape);
    std::vector<uint16_t> samples(size_t{shape.width} * shape.height * shape.samples);
    // The remainder keeps each value within the sample's bits: at 4 bits they run 0, 7, 14, 5.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint16_t>((i * 7) % (1u << shape.bits));
    return makeTiff(shape, samples);
}

// Changes one directory value in a copy, leaving the data as it was, so the file contradicts
// itself. If the tag cannot be set the test fails, rather than passing with an unchanged file.
Bytes withTag(Bytes file, uint16_t tag, uint32_t value) {
    EXPECT_TRUE(setTiffTag(file, tag, value)) << tag;
    return file;
}

Bytes withByte(Bytes file, size_t at, uint8_t value) {
    file.at(at) = value;
    return file;
}

Bytes garbled(Bytes file) { // the strip's data, from byte 8, made noise
    // The file must be at least 60 bytes long, as the index is not checked. The 8 header bytes
    // stay, so the directory is still found and the damage is met only when the strip is unpacked.
    for (size_t i = 8; i < 60; ++i) file[i] = static_cast<uint8_t>(i * 97 + 13);
    return file;
}

TEST(SlidesTiff, RefusedWithTheReason) {
    const Bytes good = goodTiff();
    // Bytes 4 to 7 of the header hold the directory's offset, low byte first. Two of them are
    // enough for a file this small. At that offset come a two-byte entry count and then entries of
    // 12 bytes: tag, type, count, value.
    uint32_t directory = good[4] | good[5] << 8;
    auto grey = [](TiffShape& s) { s.samples = 1, s.photometric = 1; };
    // What libtiff finds wrong while it reads the directory is said in its
    // own words after this, naming what it found.
    const std::string unreadable = "not a readable TIFF picture (";
    // The tags changed below are 256 width, 257 height, 258 bits a sample, 259 compression, 262
    // photometric, 273 strip offsets, 278 rows a strip, 279 strip byte counts, 317 predictor, and
    // 322 and 323 tile width and length.
    const struct {
        const char* what;
        Bytes file;
        std::string error;      // the whole message, or its start; empty: read whole
        const char* names = ""; // ... and what it names
    } cases[] = {
        {"JPEG", withTag(good, 259, 7), "TIFF compression 7 (JPEG) is not supported; save the picture as PNG or uncompressed TIFF"},
        {"fax", withTag(good, 259, 4), "TIFF compression 4 (CCITT Group 4 fax) is not supported; save the picture as PNG"},
        {"unknown code", withTag(good, 259, 9), "TIFF compression 9 (unknown) is not supported"},
        {"written raw under JPEG's code", goodTiff(7), "TIFF compression 7 (JPEG) is not supported"},
        {"CMYK", goodTiff(1, [](TiffShape& s) { s.photometric = 5, s.samples = 4; }),
         "TIFF colour kind 5 (CMYK) is not supported; save the picture as PNG or as an RGB, grey or palette TIFF"},
        {"YCbCr", withTag(good, 262, 6), "TIFF colour kind 6 (YCbCr) is not supported"},
        {"floating point", goodTiff(1, [](TiffShape& s) { s.sampleFormat = 3; }), "TIFF floating-point samples are not supported"},
        {"signed", goodTiff(1, [](TiffShape& s) { s.sampleFormat = 2; }), "TIFF signed samples are not supported"},
        {"32-bit grey", withTag(goodTiff(1, grey), 258, 32), "TIFF grey pictures of 32 bits a sample are not supported"},
        {"4-bit RGB", goodTiff(1, [](TiffShape& s) { s.bits = 4; }), "TIFF RGB pictures of 4 bits a sample are not supported"},
        {"predictor on 4 bits", withTag(goodTiff(5, [&](TiffShape& s) { grey(s), s.predictor = 2; }), 258, 4),
         "the TIFF predictor on 4-bit samples is not supported"},
        {"float predictor", withTag(goodTiff(5, [](TiffShape& s) { s.predictor = 2; }), 317, 3),
         "the TIFF floating-point predictor is not supported"},
        {"BigTIFF", Bytes{'I', 'I', 43, 0, 8, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0},
         "BigTIFF pictures are not supported; save the picture as PNG or classic TIFF"},
        {"huge", withTag(withTag(good, 256, 20000), 257, 20000), "the picture is too large: 20000 by 20000 pixels"},
        {"strip outside", withTag(good, 273, 0xFFFFFF00), "the TIFF picture is damaged (strip 1 lies outside the file)"},
        {"strip running past the end", withTag(good, 279, 0x7FFFFFFF), "the TIFF picture is damaged (strip 1 is cut short)"},
        {"PackBits cut short", withTag(goodTiff(32773), 279, 20),
         "the TIFF picture is damaged (strip 1 holds PackBits data that is damaged or cut short)"},
        {"LZW cut short", withTag(good, 279, 20), "the TIFF picture is damaged (strip 1 holds LZW data that is damaged or cut short)"},
        {"Deflate cut short", withTag(goodTiff(8), 279, 20),
         "the TIFF picture is damaged (strip 1 holds Deflate data that is damaged or cut short)"},
        {"bad LZW", garbled(good), "the TIFF picture is damaged (strip 1 holds LZW data that is damaged or cut short)"},
        {"bad Deflate", garbled(goodTiff(8)), "the TIFF picture is damaged (strip 1 holds Deflate data that is damaged or cut short)"},
        {"fewer strips than rows need", withTag(good, 278, 2), "the TIFF picture is damaged (its strip offsets cannot be read)"},
        {"huge tiles", withTag(withTag(goodTiff(1, [](TiffShape& s) { s.tileWidth = s.tileLength = 16; }), 322, 32768), 323, 32768),
         "the TIFF picture is damaged (tiles of 32768 by 32768)"},
        {"header alone", Bytes{'M', 'M', 0, 42, 0, 0}, unreadable, "header"},
        {"directory outside", withByte(good, 7, 0x40), unreadable, "directory"},
        {"entries past the end", withByte(withByte(good, directory, 0xFF), directory + 1, 0xFF), unreadable, "directory"},
        {"no pixels", withTag(good, 256, 0), unreadable, "size is zero"},
        {"strips of no rows", withTag(good, 278, 0), unreadable, "RowsPerStrip"},
        {"width of another type", withByte(good, directory + 2 + 2, 11), unreadable, "ImageWidth"},
        {"4-bit palette without a palette", goodTiff(1, [&](TiffShape& s) { grey(s), s.photometric = 3, s.bits = 4; }),
         unreadable, "Colormap"},
        // Read whole: damage libtiff mends or that does not matter.
        {"uncompressed strip past the end", withTag(goodTiff(1), 279, 0x7FFFFFFF), ""}, // as far as the picture needs
        {"one strip's size too small", withTag(goodTiff(1), 279, 100), ""},               // found from the picture's size
        {"8-bit palette without a palette", goodTiff(1, [&](TiffShape& s) { grey(s), s.photometric = 3; }), ""}, // grey
        {"next directory is itself", [&] { Bytes f = good; size_t at = directory + 2 + 12 * (f[directory] | f[directory + 1] << 8);
                                              // The offset of the next directory follows the last
                                              // entry: past the 2 count bytes and 12 bytes an
                                              // entry. Pointing it back at this directory makes an
                                              // endless chain for a reader that follows it.
                                              for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(directory >> (8 * i));
                                              return f; }(), ""}, // only the first image is read
    };
    for (const auto& c : cases) {
        Picture picture;
        std::string error;
        bool read = decodePicture(c.file, false, picture, error);
        if (c.error.empty()) {
            EXPECT_TRUE(read) << c.what << ": " << error;
            EXPECT_EQ(picture.width, 20) << c.what;
            continue;
        }
        EXPECT_FALSE(read) << c.what;
        // The message must begin with the expected text, so a case may leave out the advice at its
        // end.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.names), std::string::npos) << c.what << ": " << error;
    }
}

// Cut anywhere, or with its strip cut anywhere, a file is refused with a
// reason or read whole, never read outside its bytes (the sanitizer build
// watches).
TEST(SlidesTiff, CutAnywhere) {
    for (uint16_t compression : {uint16_t{1}, uint16_t{5}, uint16_t{8}, uint16_t{32773}}) {
        const Bytes whole = goodTiff(compression);
        // Starts at an empty file and stops one byte short of the whole one.
        for (size_t size = 0; size < whole.size(); ++size) {
            // Two kinds of damage for each size: a file that really ends there, and a complete
            // file whose strip byte count claims to.
            Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size)), shortStrip = withTag(whole, 279, static_cast<uint32_t>(size));
            for (const Bytes& file : {cut, shortStrip}) {
                Picture picture;
                std::string error;
                // Either outcome is allowed, but a success must give all 600 bytes and a refusal
                // must give a reason; a partly filled picture is neither.
                if (decodePicture(file, false, picture, error)) EXPECT_EQ(picture.rgb.size(), 20u * 10 * 3);
                else EXPECT_FALSE(error.empty()) << compression << " cut at " << size;
            }
        }
    }
}

// Files written by ImageMagick, a writer other than the tests' own, read as
// the picture they were made from.
TEST(SlidesTiff, FilesFromAnotherWriter) {
    // Without the tool the test fails instead of being skipped, so the missing check is noticed.
    ASSERT_EQ(std::system("command -v convert >/dev/null"), 0) << "ImageMagick's convert is needed";
    std::string dir = scratchDirectory("SlidesTiffOther");
    // A picture of 240 colours (so it fits a palette) with alpha, and grey
    // and black and white ones.
    const uint32_t w = 37, h = 23;
    auto colour = [](uint32_t x, uint32_t y) {
        // As the picture is 37 wide, x + y * 37 is the pixel's number, and the colours repeat
        // every 240 pixels. Each i has its own blue, 255 - i, so the colours are all distinct. A
        // third of them are opaque; i = 10 gives 130, 70, 245 with alpha 10.
        uint32_t i = (x + y * 37) % 240;
        return std::array<uint8_t, 4>{static_cast<uint8_t>(i * 13 % 256), static_cast<uint8_t>(i * 7 % 256),
                                      static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i % 3 == 0 ? 255 : i)};
    };
    std::string pam = "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) +
                      "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    std::string pgm = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::string bwPgm = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    // Each buffer starts as its text header, and the raw pixel bytes are added straight after it.
    Bytes rgba(pam.begin(), pam.end()), grey(pgm.begin(), pgm.end()), bw(bwPgm.begin(), bwPgm.end());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            auto c = colour(x, y);
            rgba.insert(rgba.end(), c.begin(), c.end());
            grey.push_back(c[0]);
            // Only 0 and 255 are used, so reducing to one bit loses nothing. The first row and
            // column are black, as x * y is 0 there.
            bw.push_back((x * y) % 3 ? 255 : 0);
        }
    writeFile(dir + "/rgba.pam", rgba);
    writeFile(dir + "/grey.pgm", grey);
    writeFile(dir + "/bw.pgm", bw);

    const struct {
        const char* source;
        const char* options;
        const char* refused = nullptr; // the start of the reason
    } cases[] = {
        {"rgba.pam", "-compress None"},
        {"rgba.pam", "-compress LZW"},
        {"rgba.pam", "-compress LZW -define tiff:predictor=2"},
        {"rgba.pam", "-compress Zip -define tiff:predictor=2"},
        {"rgba.pam", "-compress RLE"},
        {"rgba.pam", "-compress LZW -define tiff:tile-geometry=16x16"},
        {"rgba.pam", "-compress Zip -interlace Plane"},
        {"rgba.pam", "-compress LZW -endian MSB -depth 16 -define tiff:predictor=2"},
        {"rgba.pam", "-alpha off -compress LZW -type Palette"},
        {"rgba.pam", "-alpha off -compress None -type Palette -endian MSB"},
        {"grey.pgm", "-compress LZW -define tiff:predictor=2"},
        {"grey.pgm", "-compress Zip -depth 16"},
        {"bw.pgm", "-compress None -depth 1"},
        {"bw.pgm", "-compress LZW -depth 1 -define quantum:polarity=min-is-white"},
        {"bw.pgm", "-compress Group4", "TIFF compression 4 (CCITT Group 4 fax) is not supported"},
        {"rgba.pam", "-alpha off -compress JPEG", "TIFF compression 7 (JPEG) is not supported"},
        {"rgba.pam", "-colorspace CMYK -compress LZW", "TIFF colour kind 5 (CMYK) is not supported"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Each case writes a file of its own, numbered by its place in the table.
        std::string out = dir + "/" + std::to_string(index++) + ".tif";
        std::string command = "convert " + dir + "/" + c.source + " " + c.options + " " + out + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Picture picture;
        std::string error;
        bool read = decodePicture(readFileBytes(out), false, picture, error);
        if (c.refused) {
            EXPECT_FALSE(read) << c.options;
            EXPECT_EQ(error.rfind(c.refused, 0), 0u) << c.options << ": " << error;
            continue;
        }
        ASSERT_TRUE(read) << c.options << ": " << error;
        ASSERT_EQ(picture.width, static_cast<int>(w));
        ASSERT_EQ(picture.height, static_cast<int>(h));
        // With "-alpha off" the file carries plain colours, so the source values are expected
        // unmultiplied. The two grey sources have no alpha and do not use this flag.
        bool alpha = std::string(c.options).find("-alpha off") == std::string::npos;
        int wrong = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                auto s = colour(x, y);
                std::array<int, 3> want;
                if (std::string(c.source) == "grey.pgm") want.fill(s[0]);
                else if (std::string(c.source) == "bw.pgm") want.fill((x * y) % 3 ? 255 : 0);
                else
                    for (int k = 0; k < 3; ++k) want[k] = alpha ? (s[k] * s[3] + 127) / 255 : s[k];
                // A component may differ from the source by 1, and only the first three larger
                // differences are reported. Pixel (10, 0) of rgba.pam has red 130 and alpha 10, so
                // (1300 + 127) / 255 = 5 is wanted, and 4 to 6 pass.
                for (int k = 0; k < 3; ++k)
                    if (std::abs(picture.rgb[(y * w + x) * 3 + k] - want[k]) > 1 && wrong++ < 3)
                        ADD_FAILURE() << c.source << " " << c.options << ": pixel " << x << "," << y << " component " << k
                                      << " is " << int{picture.rgb[(y * w + x) * 3 + k]} << ", not " << want[k];
            }
    }
}

} // namespace
