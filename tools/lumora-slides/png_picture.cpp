#include "png_picture.h"

#include <cstring>

#include <spng.h>

namespace {

const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The size the header declares, read before the decoder checks anything, so
// that even a damaged header of a huge picture says what is wrong.
std::string declaredSizeProblem(const std::vector<uint8_t>& bytes, const PictureLimits& limits) {
    // Too short to hold both sizes; the decoder is left to report what is wrong.
    if (bytes.size() < 24) return "";
    auto word = [&](size_t at) {
        // Widened to 64 bits so that a size with its top bit set stays a large positive number and
        // is refused as too large.
        return int64_t{bytes[at]} << 24 | int64_t{bytes[at + 1]} << 16 | int64_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    // Width and height follow the 8-byte signature and the header chunk's 4-byte length and 4-byte
    // type, hence 16 and 20.
    return pictureSizeProblem(word(16), word(20), limits);
}

} // namespace

bool isPng(const std::vector<uint8_t>& bytes) { return bytes.size() >= 8 && std::memcmp(bytes.data(), Signature, 8) == 0; }

bool loadPng(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits) {
    error = declaredSizeProblem(bytes, limits);
    if (!error.empty()) return false;
    spng_ctx* png = spng_ctx_new(0);
    if (!png) return error = "out of memory", false;
    // Text and other side chunks are not needed; keep what they may cost small.
    spng_set_chunk_limits(png, 64 * 1024 * 1024, 64 * 1024 * 1024);
    spng_set_png_buffer(png, bytes.data(), bytes.size());
    spng_ihdr header{};
    size_t size = 0;
    int status = spng_get_ihdr(png, &header);
    if (status == 0) {
        error = pictureSizeProblem(header.width, header.height, limits);
        status = error.empty() ? spng_decoded_image_size(png, SPNG_FMT_RGBA8, &size) : 0;
    }
    std::vector<uint8_t> rgba;
    if (status == 0 && error.empty()) {
        rgba.resize(size);
        status = spng_decode_image(png, rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    spng_ctx_free(png);
    if (status != 0) error = std::string("the picture is damaged (") + spng_strerror(status) + ")";
    if (!error.empty()) return false;
    picture.width = static_cast<int>(header.width);
    picture.height = static_cast<int>(header.height);
    layOnBlack(rgba.data(), 4, picture);
    return true;
}
