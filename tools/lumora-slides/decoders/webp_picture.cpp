#include "decoders/webp_picture.h"

#include <cstring>

#include <webp/decode.h>

#include "decoders/colour_profile.h"
#include "decoders/exif.h"
#include "picture/on_black.h"
#include "picture/shrink.h"

namespace {

// The first chunk of this kind in the RIFF container, or none: chunks are a
// four-letter kind, a little-endian size and the data, padded to even.
std::vector<uint8_t> chunk(const std::vector<uint8_t>& bytes, const char kind[4]) {
    size_t at = 12;
    if (bytes.size() < at) return {};
    while (bytes.size() - at >= 8) {
        size_t size = uint32_t{bytes[at + 4]} | uint32_t{bytes[at + 5]} << 8 | uint32_t{bytes[at + 6]} << 16 |
                      uint32_t{bytes[at + 7]} << 24;
        size_t data = at + 8;
        if (size > bytes.size() - data) return {};
        if (std::memcmp(&bytes[at], kind, 4) == 0)
            return std::vector<uint8_t>(bytes.begin() + static_cast<long>(data), bytes.begin() + static_cast<long>(data + size));
        at = data + size + (size & 1);
        if (at > bytes.size()) return {};
    }
    return {};
}

// Decoded whole, then reduced from its rows in linear light.
bool decodeWhole(const std::vector<uint8_t>& bytes, int orientation, const ShrinkGoal& goal, Picture& picture) {
    int width = 0, height = 0;
    uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
    if (!rgba) return false;
    RowShrinker shrinker;
    startShrinking(shrinker, width, height, orientation, goal, picture);
    for (size_t y = 0; y < size_t(height); ++y) shrinkRow(shrinker, rgba + y * size_t(width) * 4, 4);
    WebPFree(rgba);
    return true;
}

// libwebp reduces a lossy picture itself as it decodes its rows, so only
// the reduced picture is held. It averages stored values, as JPEG's DCT
// scaling does, which shows little on a photograph but darkens the edges
// of transparent parts laid on black: those, lossless pictures (which
// libwebp holds whole anyway) and a slide's own crop (which libwebp would
// move to even pixels) are reduced from every pixel.
bool decodeReduced(const std::vector<uint8_t>& bytes, int width, int height, Picture& picture) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return false;
    config.options.use_scaling = 1;
    config.options.scaled_width = width;
    config.options.scaled_height = height;
    config.output.colorspace = MODE_RGBA;
    if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) return WebPFreeDecBuffer(&config.output), false;
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    picture.width = width;
    picture.height = height;
    picture.fullWidth = config.input.width, picture.fullHeight = config.input.height;
    picture.rgb.resize(size_t(width) * size_t(height) * 3);
    for (size_t y = 0; y < size_t(height); ++y)
        pixelsOnBlack(rgba.rgba + y * size_t(rgba.stride), 4, size_t(width), &picture.rgb[y * size_t(width) * 3]);
    WebPFreeDecBuffer(&config.output);
    return true;
}

} // namespace

bool loadWebp(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
              const ShrinkGoal& goal) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
        error = "not a readable WebP picture";
        return false;
    }
    if (features.has_animation) {
        error = "animated WebP pictures are not supported";
        return false;
    }
    error = pictureSizeProblem(features.width, features.height, limits);
    if (!error.empty()) return false;
    std::vector<uint8_t> exif = chunk(bytes, "EXIF");
    int orientation = exifOrientation(exif.data(), exif.size());
    int width = 0, height = 0;
    reducedSize(features.width, features.height, orientation, goal, width, height);
    bool whole = features.has_alpha || features.format == 2 || goal.partWidth > 0 ||
                 (width == features.width && height == features.height);
    bool decoded = whole ? decodeWhole(bytes, orientation, goal, picture) : decodeReduced(bytes, width, height, picture);
    if (!decoded) {
        error = "the WebP picture is damaged";
        return picture = Picture{}, false;
    }
    applyIccProfile(chunk(bytes, "ICCP"), picture);
    turnUpright(picture, orientation);
    return true;
}
