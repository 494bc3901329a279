#include "decoders/bmp_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <stb/stb_image.h>

#include "decoders/decoder_memory.h"
#include "picture/byte_order.h"
#include "picture/shrink.h"

namespace {

// An uncompressed BMP shorter than the rows its header promises; stb would
// give the missing rows as black, a picture half there.
bool bmpCutShort(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 26) return false;
    const uint8_t* b = bytes.data();
    uint32_t offset = readLittleEndian(b + 10, 4), header = readLittleEndian(b + 14, 4);
    int64_t width = 0, height = 0, bits = 0, compression = 0;
    if (header == 12) {
        width = readLittleEndian(b + 18, 2), height = readLittleEndian(b + 20, 2), bits = readLittleEndian(b + 24, 2);
    } else if (header >= 40 && bytes.size() >= 34) {
        width = static_cast<int32_t>(readLittleEndian(b + 18, 4));
        height = static_cast<int32_t>(readLittleEndian(b + 22, 4));
        bits = readLittleEndian(b + 28, 2), compression = readLittleEndian(b + 30, 4);
    } else {
        return false;
    }
    if (compression != 0 && compression != 3) return false; // run-length rows have no fixed size
    if (width < 1 || width > 1 << 20) return false;
    int64_t stride = (width * bits + 31) / 32 * 4;
    return int64_t{offset} + stride * std::min<int64_t>(std::abs(height), 1 << 20) > static_cast<int64_t>(bytes.size());
}

struct PlainBmp {
    int width = 0, height = 0, bits = 0;
    bool topDown = false;
    size_t pixels = 0, stride = 0;
    uint8_t palette[256][3] = {}; // RGB; indices past the file's palette are black
};

bool plainBmp(const std::vector<uint8_t>& bytes, PlainBmp& bmp) {
    const uint8_t* b = bytes.data();
    if (bytes.size() < 54 || !bmpReadByRows(b, bytes.size())) return false;
    uint32_t offset = readLittleEndian(b + 10, 4), header = readLittleEndian(b + 14, 4);
    int32_t width = static_cast<int32_t>(readLittleEndian(b + 18, 4));
    int32_t height = static_cast<int32_t>(readLittleEndian(b + 22, 4));
    uint32_t planes = readLittleEndian(b + 26, 2), bits = readLittleEndian(b + 28, 2);
    uint32_t compressionHigh = readLittleEndian(b + 32, 2);
    if (planes != 1 || compressionHigh != 0 || width < 1 || height == 0 || height == INT32_MIN) return false;
    bmp.width = width, bmp.height = std::abs(height), bmp.bits = static_cast<int>(bits), bmp.topDown = height < 0;
    bmp.stride = (size_t(width) * bits + 31) / 32 * 4, bmp.pixels = offset;
    if (offset > bytes.size() || bmp.stride * size_t(bmp.height) > bytes.size() - offset) return false;
    if (bits > 8) return true;
    // The palette fills the space between the header and the pixels, four
    // bytes (blue, green, red, unused) a colour.
    size_t start = 14 + size_t(header);
    if (offset < start + 4) return false;
    size_t colours = std::min<size_t>((offset - start) / 4, 256), used = readLittleEndian(b + 46, 4);
    if (used != 0 && used != colours) return false; // stb settles what such a file means
    for (size_t i = 0; i < colours; ++i)
        for (size_t c = 0; c < 3; ++c) bmp.palette[i][c] = bytes[start + i * 4 + 2 - c];
    return true;
}

// A 32-bit BMP whose fourth bytes are all zero was saved with no alpha:
// it is opaque, as stb reads it.
bool alphaAllZero(const std::vector<uint8_t>& bytes, const PlainBmp& bmp) {
    for (size_t y = 0; y < size_t(bmp.height); ++y) {
        const uint8_t* row = &bytes[bmp.pixels + y * bmp.stride];
        for (size_t x = 0; x < size_t(bmp.width); ++x)
            if (row[x * 4 + 3] != 0) return false;
    }
    return true;
}

// Rows top to bottom into the reducer, one row of RGB or RGBA held at a time.
void readPlainRows(const std::vector<uint8_t>& bytes, const PlainBmp& bmp, const ShrinkGoal& goal, Picture& picture) {
    int channels = bmp.bits == 32 ? 4 : 3;
    bool opaque = bmp.bits == 32 && alphaAllZero(bytes, bmp);
    RowShrinker shrinker;
    startShrinking(shrinker, bmp.width, bmp.height, 1, goal, picture);
    std::vector<uint8_t> row(size_t(bmp.width) * size_t(channels));
    for (size_t y = 0; y < size_t(bmp.height); ++y) {
        const uint8_t* in = &bytes[bmp.pixels + (bmp.topDown ? y : size_t(bmp.height) - 1 - y) * bmp.stride];
        uint8_t* out = row.data();
        for (size_t x = 0; x < size_t(bmp.width); ++x, out += channels) {
            if (bmp.bits <= 8) {
                size_t bit = x * size_t(bmp.bits), mask = (1u << bmp.bits) - 1;
                const uint8_t* colour = bmp.palette[(in[bit / 8] >> (8 - bmp.bits - bit % 8)) & mask];
                out[0] = colour[0], out[1] = colour[1], out[2] = colour[2];
                continue;
            }
            const uint8_t* p = in + x * size_t(bmp.bits / 8);
            out[0] = p[2], out[1] = p[1], out[2] = p[0];
            if (channels == 4) out[3] = opaque ? 255 : p[3];
        }
        shrinkRow(shrinker, row.data(), channels);
    }
}

} // namespace

// In the file's own channels: stb's conversion between channel counts is
// not used, as it has overrun its buffer on some files.
bool loadBmp(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
             const ShrinkGoal& goal) {
    int width = 0, height = 0, channels = 0;
    if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
        error = "not a readable BMP picture";
        return false;
    }
    // stb's header gives a top-down picture's height as the file stores it,
    // below zero.
    error = pictureSizeProblem(width, std::abs(height), limits);
    if (!error.empty()) return false;
    if (bmpCutShort(bytes)) return error = EndsEarly, false;
    PlainBmp bmp;
    if (plainBmp(bytes, bmp)) return readPlainRows(bytes, bmp, goal, picture), true;
    uint8_t* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                            &channels, 0);
    if (!pixels) {
        std::string reason = stbi_failure_reason();
        for (char& c : reason) c = c >= 32 && c <= 126 ? c : '?'; // some name the bytes they met
        error = "the picture is damaged (" + reason + ")";
        return false;
    }
    error = channels < 1 || channels > 4 ? "the picture has " + std::to_string(channels) + " channels"
                                         : pictureSizeProblem(width, height, limits);
    if (error.empty()) {
        // stb gives the picture whole; reduced from its rows, it is not held
        // twice.
        RowShrinker shrinker;
        startShrinking(shrinker, width, height, 1, goal, picture);
        size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
        for (size_t y = 0; y < static_cast<size_t>(height); ++y) shrinkRow(shrinker, pixels + y * row, channels);
    }
    stbi_image_free(pixels);
    return error.empty();
}
