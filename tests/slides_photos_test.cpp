// Photographs as cameras and phones write them: turned upright by their
// EXIF Orientation, CMYK JPEGs in RGB, colour profiles converted to sRGB, and
// 160 by 100 pictures taken as slide pixels only when they say so. Every
// fixture is made here, with the libraries' own encoders.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>

#include <avif/avif.h>
#include <jpeglib.h>
#include <lcms2.h>
#include <turbojpeg.h>
#include <webp/encode.h>

#include "data/quiz_format.h"
#include "decoders/exif.h"
#include "decoders/decode_picture.h"
#include "pipeline/quantise.h"
#include "support/png_writer.h"
#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/tiff_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Colour = std::array<int, 3>;

// A picture of RGB pixels, each from `colour(x, y)`.
struct Rgb {
    // Pixels are stored row by row from the top, three bytes each and no padding between rows, so
    // a picture takes width * height * 3 bytes.
    int width = 0, height = 0;
    Bytes pixels;
};

// Calls the function once for each pixel. Components have to be from 0 to 255, as the cast keeps
// only the low eight bits.
Rgb rgbOf(int w, int h, const std::function<Colour(int, int)>& colour) {
    Rgb out{w, h, Bytes(static_cast<size_t>(w * h * 3))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Colour c = colour(x, y);
            for (size_t k = 0; k < 3; ++k) out.pixels[static_cast<size_t>((y * w + x) * 3) + k] = static_cast<uint8_t>(c[k]);
        }
    return out;
}

// Does no range check: x and y must lie inside the decoded picture, so callers look at its size
// first or pick points from the size they stored.
Colour colourAt(const Picture& picture, int x, int y) {
    const uint8_t* p = &picture.rgb[static_cast<size_t>((y * picture.width + x) * 3)];
    return {p[0], p[1], p[2]};
}

void expectNear(const Colour& got, const Colour& want, int tolerance, const std::string& what) {
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << what << " component " << k;
}

// A failed decoding marks the test as failed but still returns the picture, since ASSERT cannot be
// used in a function that returns a value.
Picture decoded(const Bytes& file, const std::string& what) {
    Picture picture;
    std::string error;
    EXPECT_TRUE(decodePicture(file, false, picture, error)) << what << ": " << error;
    return picture;
}

// --- Writers ---------------------------------------------------------------

Bytes jpegOf(const Rgb& rgb) {
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Quality 98 without colour subsampling keeps flat patches close to their given colours. The 0
    // after the width means rows without padding, and as out is null the library allocates the
    // buffer, which tjFree has to release.
    tjCompress2(tj, rgb.pixels.data(), rgb.width, 0, rgb.height, TJPF_RGB, &out, &size, TJSAMP_444, 98, 0);
    Bytes file(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return file;
}

// The JPEG with a marker segment put right after its start.
Bytes withSegment(Bytes jpeg, uint8_t marker, const Bytes& payload) {
    // The length of a JPEG segment counts its own two bytes and is stored high byte first: 14
    // bytes of payload give 00 10. A payload can thus have at most 65533 bytes.
    size_t length = payload.size() + 2;
    Bytes segment = {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    // Offset 2 is just after the start marker FF D8. Of several segments added in turn, the one
    // added last comes first in the file.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An EXIF block: a TIFF header and one directory of an Orientation entry.
Bytes exifBlock(int orientation, bool big) {
    // Appends the low bytes of v in the block's byte order: 0x0112 in two bytes is 01 12 when big,
    // 12 01 otherwise.
    auto put = [&](Bytes& b, uint32_t v, int size) {
        for (int i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(v >> (big ? 8 * (size - 1 - i) : 8 * i)));
    };
    Bytes b = big ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    // The directory starts at byte 8, directly after this header.
    put(b, 8, 4);
    put(b, 2, 2); // two entries: another tag first, as cameras write
    // An entry is tag, type, count and four bytes of value, 12 in all. Type 2 is text, and its
    // four characters fit into the value field, so no offset is needed.
    put(b, 0x010F, 2), put(b, 2, 2), put(b, 4, 4), b.insert(b.end(), {'C', 'a', 'm', 0});
    // This entry starts at byte 22: 8 of header, 2 of count and 12 of the first entry. Its type is
    // at 24, its count at 26 and its value at 30, places the test of damaged blocks overwrites. A
    // 16-bit value takes the first two bytes of its field, and zeros fill the rest.
    put(b, 0x0112, 2), put(b, 3, 2), put(b, 1, 4), put(b, static_cast<uint32_t>(orientation), 2), put(b, 0, 2);
    // Offset 0 says that no further directory follows.
    put(b, 0, 4);
    return b;
}

Bytes pngOf(const Rgb& rgb, const PngChunks& chunks = {}) { return pngFile(rgb.width, rgb.height, 3, rgb.pixels, chunks); }

// Appends a RIFF chunk: four letters, the size low byte first, the data. Odd data gets a zero byte
// so that the next chunk starts at an even offset; the size does not count that byte.
void putChunk(Bytes& file, const char kind[4], const Bytes& data) {
    file.insert(file.end(), kind, kind + 4);
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(data.size() >> (8 * i)));
    file.insert(file.end(), data.begin(), data.end());
    if (data.size() % 2) file.push_back(0);
}

// A lossless WebP in the extended container, with ICCP and EXIF chunks.
Bytes webpOf(const Rgb& rgb, const Bytes& icc, const Bytes& exif) {
    uint8_t* encoded = nullptr;
    size_t size = WebPEncodeLosslessRGB(rgb.pixels.data(), rgb.width, rgb.height, rgb.width * 3, &encoded);
    Bytes simple(encoded, encoded + size);
    WebPFree(encoded);
    // The extended header stores each side less one, in 24 bits low byte first: 48 pixels wide is
    // 47, 0, 0.
    uint32_t w = static_cast<uint32_t>(rgb.width - 1), h = static_cast<uint32_t>(rgb.height - 1);
    // The first byte says which extra chunks follow, 0x20 for a colour profile and 0x08 for EXIF,
    // and has to agree with the chunks added below.
    Bytes header = {static_cast<uint8_t>((icc.empty() ? 0 : 0x20) | (exif.empty() ? 0 : 0x08)), 0, 0, 0,
                    static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
                    static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16)};
    Bytes file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    putChunk(file, "VP8X", header);
    // In this container the profile stands before the image data and EXIF after it.
    if (!icc.empty()) putChunk(file, "ICCP", icc);
    // The encoder's output is a complete file; its first 12 bytes are the RIFF header, which this
    // file already has.
    file.insert(file.end(), simple.begin() + 12, simple.end()); // the image's own chunk
    if (!exif.empty()) putChunk(file, "EXIF", exif);
    // The RIFF size leaves out the first eight bytes and is known only when all chunks are in, so
    // the zeros put there at first are replaced now.
    uint32_t riff = static_cast<uint32_t>(file.size() - 8);
    for (size_t i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return file;
}

Bytes tiffOf(const Rgb& rgb, const Bytes& icc) {
    TiffShape shape;
    shape.width = static_cast<uint32_t>(rgb.width), shape.height = static_cast<uint32_t>(rgb.height);
    shape.iccProfile = icc;
    // Widening to 16 bits is only the form makeTiff takes; the values remain 0 to 255.
    return makeTiff(shape, std::vector<uint16_t>(rgb.pixels.begin(), rgb.pixels.end()));
}

// A lossless AVIF (RGB kept as it is, no YUV), with its rotation and mirror
// boxes and colour primaries.
Bytes avifOf(const Rgb& rgb, int rotation = -1, int mirror = -1, avifColorPrimaries primaries = AVIF_COLOR_PRIMARIES_BT709) {
    avifImage* image = avifImageCreate(static_cast<uint32_t>(rgb.width), static_cast<uint32_t>(rgb.height), 8, AVIF_PIXEL_FORMAT_YUV444);
    // With the identity matrix the three planes hold the RGB components themselves. Together with
    // full range, 4:4:4 and the lossless quantiser this returns every pixel unchanged, which a
    // real YUV matrix would not because of rounding.
    image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_IDENTITY;
    image->yuvRange = AVIF_RANGE_FULL;
    image->colorPrimaries = primaries;
    image->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    // A value of -1 leaves the box out, while 0 writes one. The angle counts quarter turns
    // anticlockwise.
    if (rotation >= 0) image->transformFlags |= AVIF_TRANSFORM_IROT, image->irot.angle = static_cast<uint8_t>(rotation);
    if (mirror >= 0) image->transformFlags |= AVIF_TRANSFORM_IMIR, image->imir.mode = static_cast<uint8_t>(mirror);
    avifRGBImage pixels;
    avifRGBImageSetDefaults(&pixels, image);
    pixels.format = AVIF_RGB_FORMAT_RGB;
    // The field is not const because the same structure serves for decoding; the conversion to YUV
    // only reads from it.
    pixels.pixels = const_cast<uint8_t*>(rgb.pixels.data());
    pixels.rowBytes = static_cast<uint32_t>(rgb.width * 3);
    avifImageRGBToYUV(image, &pixels);
    avifEncoder* encoder = avifEncoderCreate();
    // The fastest setting: it affects the file's size, not the pixels, as the quantiser is
    // lossless.
    encoder->speed = 10;
    encoder->minQuantizer = encoder->maxQuantizer = AVIF_QUANTIZER_LOSSLESS;
    avifRWData out = AVIF_DATA_EMPTY;
    avifResult result = avifEncoderWrite(encoder, image, &out);
    EXPECT_EQ(result, AVIF_RESULT_OK) << avifResultToString(result);
    // The bytes are copied before avifRWDataFree releases the encoder's buffer.
    Bytes file(out.data, out.data + out.size);
    avifRWDataFree(&out);
    avifEncoderDestroy(encoder);
    avifImageDestroy(image);
    return file;
}

// A JPEG written by libjpeg itself: CMYK, its four samples a pixel stored as
// they are, with or without Adobe's marker, YCCK when asked; or RGB with
// each component's sampling factors as given.
Bytes libjpegOf(int w, int h, const Bytes& samples, bool adobe, bool ycck, const std::vector<std::array<int, 2>>& sampling = {}) {
    // An empty sampling list stands for CMYK with four samples a pixel; with factors given the
    // samples are RGB, three a pixel.
    int components = sampling.empty() ? 4 : 3;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Since out is null, libjpeg allocates the buffer with malloc, and std::free releases it
    // below.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w), info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = components, info.in_color_space = sampling.empty() ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set before this call.
    jpeg_set_defaults(&info);
    // This call also sets the Adobe marker flag and the sampling factors, so both are assigned
    // after it; in the other order the wanted values would be lost.
    if (sampling.empty()) jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);
    info.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_set_quality(&info, 98, TRUE);
    for (size_t c = 0; c < static_cast<size_t>(components); ++c) {
        info.comp_info[c].h_samp_factor = sampling.empty() ? 1 : sampling[c][0];
        info.comp_info[c].v_samp_factor = sampling.empty() ? 1 : sampling[c][1];
    }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the row to
    // write.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(w * components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes file(out, out + size);
    std::free(out);
    return file;
}

// --- Colour spaces -----------------------------------------------------------

// A CMYK printer's profile of an odd press, so that it cannot be mistaken for
// the plain formula: each ink takes away another colour than its own (cyan
// takes green, magenta blue, yellow red), black as usual.
Colour oddPress(const std::array<double, 4>& ink) {
    // What an ink leaves of the light, darkened by black. Full cyan alone gives {255, 0, 255},
    // where the plain formula would give {0, 255, 255}, so the two cannot be confused within the
    // test's tolerance of 8.
    auto left = [&](double i) { return static_cast<int>(std::lround(255 * (1 - i) * (1 - ink[3]))); };
    return {left(ink[2]), left(ink[0]), left(ink[1])};
}

// Little CMS calls this for each node of the grid with inks from 0 to 65535. It computes the
// press's colour in sRGB and writes it as encoded Lab, the profile's connection space. Returning 0
// would stop the sampling.
int oddPressSample(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab) {
    Colour rgb = oddPress({in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0, in[3] / 65535.0});
    uint8_t bytes[3] = {static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2])};
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), bytes, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return 1;
}

Bytes oddPressProfile() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), lab = cmsCreateLab4Profile(nullptr);
    // The sampler gets this transform as its last argument, so it has to stay open until the grid
    // is filled.
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHPROFILE press = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(press, 4.3);
    cmsSetDeviceClass(press, cmsSigOutputClass);
    cmsSetColorSpace(press, cmsSigCmykData);
    cmsSetPCS(press, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    // Nine nodes for each of four inks, 9 * 9 * 9 * 9 = 6561 in all, with three Lab values at
    // each.
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(grid, oddPressSample, toLab, 0);
    // Curves on both sides of the grid, as the profile's form has them.
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    // The pipeline takes over the stages put into it, so the grid is released by cmsPipelineFree
    // and not separately.
    cmsPipelineInsertStage(lut, cmsAT_END, grid);
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    // AToB0 is the direction from ink to Lab, the one a reader needs to show the picture.
    cmsWriteTag(press, cmsSigAToB0Tag, lut);
    cmsUInt32Number size = 0;
    // With a null buffer the call only reports the size needed; the second call fills the buffer.
    cmsSaveProfileToMem(press, nullptr, &size);
    Bytes icc(size);
    cmsSaveProfileToMem(press, icc.data(), &size);
    cmsPipelineFree(lut);
    cmsCloseProfile(press);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    return icc;
}

struct Space {
    const char* name;
    // The x and y chromaticities of the white point and the three primaries.
    double white[2], red[2], green[2], blue[2];
    bool srgbCurve; // else a gamma of 563/256, Adobe RGB's
};
const Space DisplayP3{"Display P3", {0.3127, 0.3290}, {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, true};
const Space AdobeRgb{"Adobe RGB", {0.3127, 0.3290}, {0.640, 0.330}, {0.210, 0.710}, {0.150, 0.060}, false};

// The caller owns the returned profile and has to close it, or pass it to inSpace, which does so.
cmsHPROFILE profileOf(const Space& s) {
    cmsCIExyY white{s.white[0], s.white[1], 1};
    cmsCIExyYTRIPLE primaries{{s.red[0], s.red[1], 1}, {s.green[0], s.green[1], 1}, {s.blue[0], s.blue[1], 1}};
    // The five parameters g, a, b, c, d of the curve: (a * v + b) to the power g from d upwards, c
    // * v below.
    const double srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = s.srgbCurve ? cmsBuildParametricToneCurve(nullptr, 4, srgb) : cmsBuildGamma(nullptr, 563.0 / 256);
    // One curve serves all three channels. The profile keeps its own copy, so the curve is freed
    // once.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

Bytes iccOf(const Space& s) {
    cmsHPROFILE profile = profileOf(s);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes icc(size);
    cmsSaveProfileToMem(profile, icc.data(), &size);
    cmsCloseProfile(profile);
    return icc;
}

// sRGB colours turned into the space's own numbers, as a camera would store them.
std::vector<Colour> inSpace(cmsHPROFILE space, const std::vector<Colour>& srgbColours) {
    // The profile passed in is closed at the end of this function, so a caller can hand over a
    // fresh one but must not use it afterwards.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_16, space, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    std::vector<Colour> out;
    for (const Colour& c : srgbColours) {
        uint16_t in[3], got[3];
        // 255 * 257 = 65535, so this maps 8 bits exactly onto 16. The transform works in 16 bits
        // and rounds to 8 only at the end.
        for (size_t k = 0; k < 3; ++k) in[k] = static_cast<uint16_t>(c[k] * 257);
        cmsDoTransform(t, in, got, 1);
        // Adding half of 257 before dividing rounds to the nearest value: 65535 gives 65663 / 257
        // = 255.
        out.push_back({(got[0] + 128) / 257, (got[1] + 128) / 257, (got[2] + 128) / 257});
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(space);
    return out;
}

// CIEDE2000 between two sRGB colours.
double deltaE(const Colour& a, const Colour& b) {
    // Both colours go through one transform to Lab as two pixels, and the difference is taken
    // there; equal colours give 0.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    uint8_t in[6] = {static_cast<uint8_t>(a[0]), static_cast<uint8_t>(a[1]), static_cast<uint8_t>(a[2]),
                     static_cast<uint8_t>(b[0]), static_cast<uint8_t>(b[1]), static_cast<uint8_t>(b[2])};
    cmsCIELab out[2];
    cmsDoTransform(t, in, out, 2);
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    return cmsCIE2000DeltaE(&out[0], &out[1], 1, 1, 1);
}

// Patches of 16 by 16 pixels in a row, one a colour.
Rgb patches(const std::vector<Colour>& colours) {
    // Sixteen pixels are two whole JPEG blocks, so no block holds two colours. Tests read a patch
    // at x = i * 16 + 8, away from its edges.
    return rgbOf(static_cast<int>(colours.size()) * 16, 16, [&](int x, int) { return colours[static_cast<size_t>(x / 16)]; });
}

// Colours that both spaces hold, from dark to light, dull to vivid.
const std::vector<Colour> KnownColours = {{200, 100, 50}, {40, 160, 90}, {90, 90, 200}, {230, 225, 210},
                                          {30, 30, 35},   {180, 40, 140}, {220, 30, 40}, {30, 190, 60}};

// --- Orientation -------------------------------------------------------------

// The upright picture: 48 by 32, quarters of four colours, so that each of
// the eight ways of storing it puts them elsewhere.
const Colour Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255};
// Red and green lie above, blue and white below, with the borders at x = 24 and y = 16.
Colour uprightAt(int x, int y) { return y < 16 ? (x < 24 ? Red : Green) : (x < 24 ? Blue : White); }

// How a camera stores the upright picture (48 by 32) for each Orientation:
// which upright pixel lies at stored (x, y), from where the stored picture's
// first row and first column stand when it is shown.
Rgb storedFor(int orientation) {
    const int W = 48, H = 32;
    // From 5 on rows and columns are exchanged, so the stored picture is 32 by 48. In orientation
    // 6, for example, stored (0, 0) is upright (47, 0), a green pixel.
    bool turned = orientation >= 5;
    return rgbOf(turned ? H : W, turned ? W : H, [&](int x, int y) {
        switch (orientation) {
        case 2: return uprightAt(W - 1 - x, y);         // first row at the top, first column at the right
        case 3: return uprightAt(W - 1 - x, H - 1 - y); // bottom, right
        case 4: return uprightAt(x, H - 1 - y);         // bottom, left
        case 5: return uprightAt(y, x);                 // left, top
        case 6: return uprightAt(W - 1 - y, x);         // right, top: a phone held upright
        case 7: return uprightAt(W - 1 - y, H - 1 - x); // right, bottom
        case 8: return uprightAt(y, H - 1 - x);         // left, bottom
        default: return uprightAt(x, y);
        }
    });
}

// The size is checked first: a picture left unturned would be 32 by 48, and the points below could
// lie outside it. These assertions end only this function, not the calling test.
void expectUpright(const Picture& picture, int tolerance, const std::string& what) {
    ASSERT_EQ(picture.width, 48) << what;
    ASSERT_EQ(picture.height, 32) << what;
    // One point in each quarter, at least 8 pixels from the borders between colours, where JPEG
    // may blur.
    for (auto [x, y] : {std::pair{8, 8}, {40, 8}, {8, 24}, {40, 24}})
        expectNear(colourAt(picture, x, y), uprightAt(x, y), tolerance, what + " at " + std::to_string(x) + "," + std::to_string(y));
}

TEST(SlidesPhotos, EveryExifOrientationStandsUpright) {
    struct Container {
        const char* name;
        std::function<Bytes(const Rgb&, const Bytes&)> write;
        // The formats that keep pixels exactly allow no difference at all; only JPEG needs some
        // room.
        int tolerance;
    };
    const std::vector<Container> containers = {
        {"JPEG", [](const Rgb& rgb, const Bytes& exif) { Bytes app1 = text(std::string("Exif\0\0", 6)); app1.insert(app1.end(), exif.begin(), exif.end()); return withSegment(jpegOf(rgb), 0xE1, app1); }, 12},
        {"PNG", [](const Rgb& rgb, const Bytes& exif) { PngChunks chunks; chunks.exif = exif; return pngOf(rgb, chunks); }, 0},
        {"WebP", [](const Rgb& rgb, const Bytes& exif) { return webpOf(rgb, {}, exif); }, 0},
    };
    for (const Container& container : containers)
        for (int orientation = 1; orientation <= 8; ++orientation) {
            std::string what = std::string(container.name) + " orientation " + std::to_string(orientation);
            // Even orientations are written with the big byte order and odd ones with the little,
            // so both are read in every container.
            Bytes file = container.write(storedFor(orientation), exifBlock(orientation, orientation % 2 == 0));
            expectUpright(decoded(file, what), container.tolerance, what);
        }

    // A phone's upright photograph, through make: the red quarter lands top left.
    std::string dir = scratchDirectory("SlidesUpright");
    // The length 6 keeps the two zero bytes that belong to the prefix.
    Bytes app1 = text(std::string("Exif\0\0", 6)), exif = exifBlock(6, true);
    app1.insert(app1.end(), exif.begin(), exif.end());
    writeFile(dir + "/phone.jpg", withSegment(jpegOf(storedFor(6)), 0xE1, app1));
    std::string manifest = "title Upright\n";
    // All 20 slides show the one photograph, with names that differ as make requires. Stretching
    // fills the slide, so no bars or cropping shift the quarters.
    for (int i = 1; i <= 20; ++i) manifest += "slide phone.jpg\nname Slide " + std::to_string(i) + "\nfit stretch\n";
    writeFile(dir + "/manifest.txt", text(manifest));
    RunResult made = runProgram(buildPath("lumora-slides"), {"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    Bytes quiz = readFileBytes(dir + "/QUIZ.LUM");
    const uint8_t* record = quiz.data() + recordOffset(0);
    auto slideColour = [&](int x, int y) {
        // The record begins with its palette, three bytes a colour, and each image byte is an
        // index into it.
        const uint8_t* rgb = record + 3 * record[SlideImageOffset + static_cast<size_t>(y * 160 + x)];
        // Palette components have six bits, 0 to 63, and are expanded to eight before comparing.
        return Colour{expandComponent(rgb[0], 6), expandComponent(rgb[1], 6), expandComponent(rgb[2], 6)};
    };
    expectNear(slideColour(20, 20), Red, 16, "top left");
    // On a slide of 160 by 100 this point is in the lower right quarter, past x = 80 and y = 50.
    expectNear(slideColour(140, 80), White, 16, "bottom right");
}

TEST(SlidesPhotos, DamagedExifBlocksLeaveThePictureAsStored) {
    Bytes good = exifBlock(6, false);
    // Overwrites bytes in a copy, so each case has one kind of damage and the good block stays as
    // it is.
    auto changed = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    // Offsets follow exifBlock in the little byte order: the directory's offset at 4, its number
    // of entries at 8, and the Orientation entry's type at 24, count at 26 and value at 30.
    // Cutting at 30 therefore removes just the value and what follows.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"a header alone", Bytes(good.begin(), good.begin() + 8)},
        {"cut in its entry", Bytes(good.begin(), good.begin() + 30)},
        {"no byte order", changed(0, {'X', 'X'})},
        {"its directory past the end", changed(4, {0xF0, 0xFF, 0xFF, 0xFF})},
        {"its directory at the last byte", changed(4, {static_cast<uint8_t>(good.size() - 1), 0, 0, 0})},
        {"more entries than bytes", changed(8, {0xFF, 0xFF})},
        {"an orientation of text", changed(24, {2, 0})},
        {"no count", changed(26, {0, 0, 0, 0})},
        {"orientation 0", changed(30, {0, 0})},
        {"orientation 9", changed(30, {9, 0})},
        {"orientation 65535", changed(30, {0xFF, 0xFF})},
    };
    // The undamaged block reads as 6, so an answer of 1 below comes from the damage and not from a
    // reader that finds nothing.
    EXPECT_EQ(exifOrientation(good.data(), good.size()), 6);
    Bytes prefixed = text(std::string("Exif\0\0", 6));
    prefixed.insert(prefixed.end(), good.begin(), good.end());
    // The JPEG prefix before the TIFF header is accepted too, so callers may pass the block with
    // or without it.
    EXPECT_EQ(exifOrientation(prefixed.data(), prefixed.size()), 6);
    for (const auto& [what, block] : cases) {
        // 1 means as stored, the answer for any block that cannot be read and for values outside 1
        // to 8.
        EXPECT_EQ(exifOrientation(block.data(), block.size()), 1) << what;
        PngChunks chunks;
        chunks.exif = block;
        Bytes png = pngOf(storedFor(1), chunks); // libspng may refuse to write some; those are plain PNGs
        // The pixels were stored upright, so turning them by a damaged value would show, and a bad
        // block must not make the whole picture fail.
        expectUpright(decoded(png, what), 0, what);
    }
}

// --- CMYK ----------------------------------------------------------------------

TEST(SlidesPhotos, CmykAndYcckJpegsComeOutInRgb) {
    // Patches of ink (cyan, magenta, yellow, black, 0 none to 255 full) and
    // the colour they print.
    const std::vector<std::pair<std::array<int, 4>, Colour>> inks = {
        {{0, 0, 0, 0}, {255, 255, 255}},   {{255, 0, 0, 0}, {0, 255, 255}}, {{0, 255, 255, 0}, {255, 0, 0}},
        {{0, 0, 255, 0}, {255, 255, 0}},   {{0, 0, 0, 255}, {0, 0, 0}},     {{0, 0, 0, 128}, {127, 127, 127}},
        {{128, 0, 255, 64}, {95, 191, 0}},
    };
    struct Kind {
        const char* name;
        // The first two say how the file is written; with a profile, the expected colours come
        // from the odd press instead of the table.
        bool adobe, ycck, profile;
    };
    // Adobe's programs store ink inverted (0 is full ink), marked by their
    // marker, and embed their press's profile.
    const Bytes press = oddPressProfile();
    for (const Kind& kind : {Kind{"plain CMYK", false, false, false}, Kind{"Adobe CMYK", true, false, false},
                             Kind{"Adobe YCCK", true, true, false}, Kind{"plain CMYK with a profile", false, false, true},
                             Kind{"Adobe YCCK with a profile", true, true, true}}) {
        // Seven patches of 16 pixels make the picture 112 wide.
        int w = static_cast<int>(inks.size()) * 16;
        Bytes samples(static_cast<size_t>(w * 16 * 4));
        for (size_t p = 0; p < samples.size() / 4; ++p)
            for (size_t k = 0; k < 4; ++k) {
                // p % w is the pixel's column, and dividing by 16 gives its patch; rows are all
                // alike.
                int ink = inks[(p % static_cast<size_t>(w)) / 16].first[k];
                // For the inverted kinds full ink, 255, is stored as 0. Reading them without
                // turning this back would give a negative.
                samples[4 * p + k] = static_cast<uint8_t>(kind.adobe ? 255 - ink : ink);
            }
        Bytes jpeg = libjpegOf(w, 16, samples, kind.adobe, kind.ycck);
        if (kind.profile) {
            // Fourteen bytes: the tag with its zero, then the part number and the number of parts,
            // here 1 of 1. The profile has to fit into one segment; its grid is 6561 * 3 values of
            // two bytes, 39366 bytes, below the limit of 65533.
            Bytes app2 = text(std::string("ICC_PROFILE\0\x01\x01", 14));
            app2.insert(app2.end(), press.begin(), press.end());
            jpeg = withSegment(jpeg, 0xE2, app2);
        }
        Picture picture = decoded(jpeg, kind.name);
        ASSERT_EQ(picture.width, w) << kind.name;
        for (size_t i = 0; i < inks.size(); ++i) {
            const auto& ink = inks[i].first;
            // The table follows 255 * (1 - ink) * (1 - black): cyan 128 with black 64 leaves 127 *
            // 191 / 255 = 95 of red.
            Colour seen = kind.profile ? oddPress({ink[0] / 255.0, ink[1] / 255.0, ink[2] / 255.0, ink[3] / 255.0}) : inks[i].second;
            expectNear(colourAt(picture, static_cast<int>(i) * 16 + 8, 8), seen, 8, std::string(kind.name) + " patch " + std::to_string(i));
        }
    }
}

TEST(SlidesPhotos, JpegKindsNotTakenSayWhatToDo) {
    Bytes plain = jpegOf(patches({{10, 20, 30}}));
    // Finds the baseline frame header, marker FF C0, searching from just after the file's start
    // marker. Counted from it, the marker code is at 1, the bits a sample at 4 and the number of
    // components at 9.
    size_t frame = 2;
    while (!(plain[frame] == 0xFF && plain[frame + 1] == 0xC0)) ++frame;
    auto changed = [&](size_t at, uint8_t value) {
        Bytes b = plain;
        b[at] = value;
        return b;
    };
    // The first four files are the plain JPEG with one header byte changed, so they are refused by
    // their header alone. The last is a complete JPEG with sampling factors that differ between
    // its components.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {changed(frame + 4, 12), "JPEG pictures of 12 bits a sample are not supported; save it as an RGB JPEG or PNG"},
        {changed(frame + 1, 0xC3), "lossless JPEG pictures are not supported; save it as an RGB JPEG or PNG"},
        {changed(frame + 1, 0xC5), "hierarchical JPEG pictures are not supported; save it as an RGB JPEG or PNG"},
        {changed(frame + 9, 2), "JPEG pictures of 2 colour components are not supported; save it as an RGB JPEG or PNG"},
        {libjpegOf(32, 32, Bytes(32 * 32 * 3, 100), false, false, {{1, 2}, {2, 1}, {1, 1}}),
         "JPEG pictures whose colours are sampled as 1x2 2x1 1x1 are not supported; save it as an RGB JPEG or PNG"},
    };
    for (const auto& [file, message] : cases) {
        Picture picture;
        std::string error;
        EXPECT_FALSE(decodePicture(file, false, picture, error));
        // The message is compared in full, as it has to name both the kind of file and the way
        // out.
        EXPECT_EQ(error, message);
    }
}

// --- Colour profiles -----------------------------------------------------------

TEST(SlidesPhotos, ProfilesTurnKnownColoursIntoTheirSrgb) {
    struct Container {
        const char* name;
        std::function<Bytes(const Rgb&, const Bytes&)> write;
        double most; // the largest colour difference allowed
    };
    // The profile split over two APP2 markers, as large ones are.
    auto jpegWithProfile = [](const Rgb& rgb, const Bytes& icc) {
        Bytes jpeg = jpegOf(rgb);
        size_t half = icc.size() / 2;
        // withSegment puts each part at the front, so the parts are added from last to first and
        // end up in order in the file.
        for (int part = 2; part >= 1; --part) {
            Bytes app2 = text(std::string("ICC_PROFILE\0", 12));
            // Part numbers count from 1 and are followed by the total, from which a reader puts
            // the profile together.
            app2.push_back(static_cast<uint8_t>(part));
            app2.push_back(2);
            // Part 1 takes the first half and part 2 the rest, which is one byte longer when the
            // size is odd.
            app2.insert(app2.end(), icc.begin() + (part == 1 ? 0 : static_cast<long>(half)), part == 1 ? icc.begin() + static_cast<long>(half) : icc.end());
            jpeg = withSegment(jpeg, 0xE2, app2);
        }
        return jpeg;
    };
    const std::vector<Container> containers = {
        {"JPEG", jpegWithProfile, 2.0},
        {"PNG", [](const Rgb& rgb, const Bytes& icc) { PngChunks chunks; chunks.icc = icc; return pngOf(rgb, chunks); }, 1.0},
        {"WebP", [](const Rgb& rgb, const Bytes& icc) { return webpOf(rgb, icc, {}); }, 1.0},
        {"TIFF", tiffOf, 1.0},
    };
    for (const Space* space : {&DisplayP3, &AdobeRgb}) {
        // inSpace closes the profile made here, and iccOf below builds its own.
        std::vector<Colour> stored = inSpace(profileOf(*space), KnownColours);
        // Taken as sRGB, the stored numbers would be visibly off.
        double worst = 0;
        for (size_t i = 0; i < stored.size(); ++i) worst = std::max(worst, deltaE(stored[i], KnownColours[i]));
        // At least one colour would be more than 3.5 off if the profile were ignored. That is
        // above the largest limit allowed, 2.0, so such a decoder could not pass.
        EXPECT_GT(worst, 3.5) << space->name;
        for (const Container& container : containers) {
            std::string what = std::string(space->name) + " " + container.name;
            // The profile is made from the same space as the stored numbers, so converting brings
            // back the colours they were made from.
            Picture picture = decoded(container.write(patches(stored), iccOf(*space)), what);
            for (size_t i = 0; i < KnownColours.size(); ++i) {
                Colour got = colourAt(picture, static_cast<int>(i) * 16 + 8, 8);
                EXPECT_LT(deltaE(got, KnownColours[i]), container.most) << what << " colour " << i;
            }
        }
    }
}

TEST(SlidesPhotos, PngColourChunksAreHonoured) {
    // Pairs of x and y for white, red, green and blue.
    const double p3[8] = {0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
    // sRGB colours in a space of P3's primaries and a plain 2.2 gamma, as cHRM
    // and gAMA describe it.
    cmsCIExyY white{p3[0], p3[1], 1};
    cmsCIExyYTRIPLE primaries{{p3[2], p3[3], 1}, {p3[4], p3[5], 1}, {p3[6], p3[7], 1}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    // The three curves must live until the profile is created; the profile itself is closed by
    // inSpace.
    std::vector<Colour> p3Stored = inSpace(cmsCreateRGBProfile(&white, &primaries, curves), KnownColours);
    cmsFreeToneCurve(gamma);
    // Linear light: the sRGB colour of each stored value v is sRGB's curve of v / 255.
    auto srgbOfLinear = [](int v) {
        double l = v / 255.0;
        // The sRGB curve has a straight part near black and a power above it. For 128, l is 0.502
        // and the result is 188, far enough from 128 to show whether gAMA was applied.
        return static_cast<int>(std::lround(255 * (l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055)));
    };
    std::vector<Colour> levels = {{10, 50, 128}, {200, 20, 5}};
    std::vector<Colour> linearSeen;
    for (const Colour& c : levels) linearSeen.push_back({srgbOfLinear(c[0]), srgbOfLinear(c[1]), srgbOfLinear(c[2])});

    // A grey profile of linear light: for grey pictures only.
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    // A grey profile describes one channel, so it has no meaning for pixels whose components
    // differ.
    cmsHPROFILE greyProfile = cmsCreateGrayProfile(cmsD50_xyY(), linear);
    cmsFreeToneCurve(linear);
    cmsUInt32Number greySize = 0;
    cmsSaveProfileToMem(greyProfile, nullptr, &greySize);
    Bytes greyIcc(greySize);
    cmsSaveProfileToMem(greyProfile, greyIcc.data(), &greySize);
    cmsCloseProfile(greyProfile);
    std::vector<Colour> greys = {{10, 10, 10}, {128, 128, 128}}, greysSeen;
    // The three components of a grey are equal, so the first stands for all.
    for (const Colour& c : greys) greysSeen.push_back({srgbOfLinear(c[0]), srgbOfLinear(c[0]), srgbOfLinear(c[0])});
    PngChunks greyChunks;
    greyChunks.icc = greyIcc;

    struct Case {
        const char* what;
        PngChunks chunks;
        std::vector<Colour> stored, seen;
    };
    // The value g goes into gAMA as the encoding exponent: 1 / 2.2 for an ordinary picture, 1.0
    // for linear light.
    auto chunks = [](double g, const double* c, bool srgb) {
        PngChunks out;
        out.gamma = g, out.chromaticities = c, out.srgb = srgb;
        return out;
    };
    // Besides the conversions, the rows fix which chunk counts: gAMA of 1/2.2 alone is close
    // enough to sRGB to change nothing, an sRGB chunk wins over gAMA, and a grey profile on
    // coloured pixels is passed over.
    const std::vector<Case> cases = {
        {"no chunk", {}, KnownColours, KnownColours},
        {"gAMA of 1/2.2 alone", chunks(1 / 2.2, nullptr, false), KnownColours, KnownColours},
        {"sRGB over an odd gAMA", chunks(1.0, nullptr, true), KnownColours, KnownColours},
        {"linear gAMA", chunks(1.0, nullptr, false), levels, linearSeen},
        {"gAMA and cHRM of P3", chunks(1 / 2.2, p3, false), p3Stored, KnownColours},
        {"a grey profile on grey", greyChunks, greys, greysSeen},
        {"a grey profile on colours", greyChunks, KnownColours, KnownColours},
    };
    // Each picture is decoded from its own chunks; 1.5 leaves room for rounding to eight bits on
    // both ways.
    for (const Case& c : cases) {
        Picture picture = decoded(pngOf(patches(c.stored), c.chunks), c.what);
        for (size_t i = 0; i < c.seen.size(); ++i) {
            Colour got = colourAt(picture, static_cast<int>(i) * 16 + 8, 8);
            EXPECT_LT(deltaE(got, c.seen[i]), 1.5) << c.what << " colour " << i << ": " << got[0] << "," << got[1] << "," << got[2];
        }
    }
}

// --- Other kinds of file ---------------------------------------------------------

TEST(SlidesPhotos, AvifTurnedAndInItsPrimaries) {
    // Turned a quarter anticlockwise, then mirrored left to right, when shown:
    // stored as orientation 7 (first row at the right, first column at the bottom).
    expectUpright(decoded(avifOf(storedFor(7), 1, 1), "AVIF turned and mirrored"), 2, "AVIF turned and mirrored");
    // Three quarter turns anticlockwise are one clockwise, which is what orientation 6 asks for.
    expectUpright(decoded(avifOf(storedFor(6), 3), "AVIF turned"), 2, "AVIF turned");
    std::vector<Colour> stored = inSpace(profileOf(DisplayP3), KnownColours);
    // No boxes this time, and no profile either: the primaries are given by their code in the
    // file, and that alone has to start the conversion.
    Picture p3 = decoded(avifOf(patches(stored), -1, -1, AVIF_COLOR_PRIMARIES_SMPTE432), "AVIF in P3");
    for (size_t i = 0; i < KnownColours.size(); ++i)
        EXPECT_LT(deltaE(colourAt(p3, static_cast<int>(i) * 16 + 8, 8), KnownColours[i]), 2.0) << "AVIF P3 colour " << i;
}

TEST(SlidesPhotos, HeicAndSvgAreRefusedWithWhatToDo) {
    // Only the opening box of such a file: its length of 24, its type and its brands. The zeros
    // that follow are no image, so the format has to be recognised by this header.
    Bytes heic = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'};
    heic.resize(200, 0);
    // The second drawing starts with a byte order mark and spaces and has no XML line, so the
    // search for the tag has to step over them. The HTML text shows that a leading angle bracket
    // is not enough to be called a drawing.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {heic, "HEIC pictures are not supported; save the picture as JPEG or PNG (on an iPhone: Settings, Camera, "
               "Formats, Most Compatible)"},
        {text("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>\n"),
         "SVG drawings are not supported; save the picture as JPEG or PNG"},
        {text("\xEF\xBB\xBF  <svg width=\"10\" height=\"10\"></svg>"), "SVG drawings are not supported; save the picture as JPEG or PNG"},
        {text("<html><body>not a drawing</body></html>"), "not a picture in a known format (PNG, JPEG, GIF, BMP, WebP, TIFF, PNM or AVIF)"},
    };
    for (const auto& [file, message] : cases) {
        Picture picture;
        std::string error;
        EXPECT_FALSE(decodePicture(file, false, picture, error));
        EXPECT_EQ(error, message);
    }
}

// --- Slide pixels ----------------------------------------------------------------

TEST(SlidesPhotos, OnlyMarkedOrAskedPicturesAreTakenAsSlidePixels) {
    // A 160 by 100 picture of one colour: fitted (padded), it gets black bars
    // above and below, since square pixels of that shape are wider than the window.
    Rgb orange = rgbOf(160, 100, [](int, int) { return Colour{255, 128, 0}; });
    // Sets the PNG's pixels per unit across and down; their ratio gives the shape of a pixel.
    auto marked = [&](uint32_t x, uint32_t y) {
        PngChunks chunks;
        chunks.physX = x, chunks.physY = y;
        return chunks;
    };
    struct Case {
        const char* file;
        Bytes bytes;
        const char* fit; // the slide's fit line, or none
        // Whether the picture is to be taken pixel for pixel, without fitting.
        bool raw;
    };
    // The mark counts by its ratio, so 6000 to 5000 is as good as 6 to 5, while equal values mean
    // square pixels. A marked picture stays raw even with crop asked for, and the mark does
    // nothing for one 161 pixels wide.
    const std::vector<Case> cases = {
        {"plain.png", pngOf(orange), nullptr, false},
        {"marked.png", pngOf(orange, marked(6, 5)), nullptr, true},
        {"marked-metres.png", pngOf(orange, marked(6000, 5000)), nullptr, true},
        {"square.png", pngOf(orange, marked(2835, 2835)), nullptr, false},
        {"marked-cropped.png", pngOf(orange, marked(6, 5)), "crop", true},
        {"asked.png", pngOf(orange), "raw", true},
        {"wider.png", pngOf(rgbOf(161, 100, [](int, int) { return Colour{255, 128, 0}; }), marked(6, 5)), nullptr, false},
    };
    std::string dir = scratchDirectory("SlidesRaw");
    std::string manifest = "title Raw\n";
    // A quiz needs 20 slides, so the seven cases are repeated: slides 1, 8 and 15 show the same
    // file, which is written only the first time round.
    for (size_t i = 0; i < 20; ++i) {
        const Case& c = cases[i % cases.size()];
        if (i < cases.size()) writeFile(dir + "/" + c.file, c.bytes);
        manifest += "slide " + std::string(c.file) + "\nname Slide " + std::to_string(i + 1) + "\n";
        if (c.fit) manifest += "fit " + std::string(c.fit) + "\n";
    }
    writeFile(dir + "/manifest.txt", text(manifest));
    RunResult made = runProgram(buildPath("lumora-slides"), {"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    // check reads the same manifest and has to give the same notes as make.
    RunResult checked = runProgram(buildPath("lumora-slides"), {"check", "manifest.txt"}, dir);
    EXPECT_EQ(checked.status, 0) << checked.out;
    Bytes quiz = readFileBytes(dir + "/QUIZ.LUM");
    for (size_t i = 0; i < 20; ++i) {
        const Case& c = cases[i % cases.size()];
        const uint8_t* record = quiz.data() + recordOffset(i);
        // Pixel 80 of the first row is at the middle of the top edge, where a fitted picture has
        // its black bar.
        uint8_t top = record[SlideImageOffset + 80];
        // The red component of the palette entry goes up to 63: orange is near that and black near
        // 0, so 40 separates them clearly.
        bool orangeAtTop = record[3 * top] > 40;
        EXPECT_EQ(orangeAtTop, c.raw) << c.file << " as slide " << i + 1;
        // The bracket after the number keeps "slide 1" from matching "slide 11".
        std::string note = "slide " + std::to_string(i + 1) + " (\"" + c.file + "\") is taken as slide pixels, unchanged: ";
        note += c.fit && std::string(c.fit) == "raw" ? "fit raw" : "160 by 100 pixels of the slide's shape";
        // The note has to be there exactly when the picture is raw; a note on a fitted slide fails
        // as well.
        EXPECT_EQ(made.out.find(note) != std::string::npos, c.raw) << made.out;
        EXPECT_EQ(checked.out.find(note) != std::string::npos, c.raw) << checked.out;
    }
    EXPECT_NE(checked.out.find("\"manifest.txt\": sound; make it with lumora-slides make\n"), std::string::npos) << checked.out;

    // raw for a picture that is not slide pixels is a mistake of its line.
    manifest = "title Raw\n";
    for (int i = 1; i <= 20; ++i) manifest += "slide wider.png\nname Slide " + std::to_string(i) + "\nfit raw\n";
    writeFile(dir + "/manifest.txt", text(manifest));
    made = runProgram(buildPath("lumora-slides"), {"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(made.status, 1);
    // Only the first line is compared, so what standard error holds after it does not matter here.
    EXPECT_EQ(made.err.substr(0, made.err.find('\n')),
              "lumora-slides: \"manifest.txt\" line 2: \"wider.png\": fit raw takes a picture of exactly 160 by 100 slide pixels; "
              "this one is 161 by 100 (pad, crop or stretch fit it)");
    checked = runProgram(buildPath("lumora-slides"), {"check", "manifest.txt"}, dir);
    EXPECT_EQ(checked.status, 1);
    // check writes its findings to standard output, without the program's name in front.
    EXPECT_EQ(checked.out.rfind("\"manifest.txt\" line 2: \"wider.png\": fit raw takes", 0), 0u) << checked.out;
    // A make that fails must leave the earlier quiz as it was, byte for byte.
    EXPECT_EQ(readFileBytes(dir + "/QUIZ.LUM"), quiz);
}

} // namespace
