#include "decoders/webp_picture.h"

#include <cstring>

#include <webp/decode.h>

#include "decoders/colour_profile.h"
#include "decoders/exif.h"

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

} // namespace

bool loadWebp(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits) {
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
    int width = 0, height = 0;
    uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
    if (!rgba) {
        error = "the WebP picture is damaged";
        return false;
    }
    picture.width = width;
    picture.height = height;
    layOnBlack(rgba, 4, picture);
    WebPFree(rgba);
    applyIccProfile(chunk(bytes, "ICCP"), picture);
    std::vector<uint8_t> exif = chunk(bytes, "EXIF");
    turnUpright(picture, exifOrientation(exif.data(), exif.size()));
    return true;
}
