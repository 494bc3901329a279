#include "decoders/bmp_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <stb/stb_image.h>

#include "picture/shrink.h"

namespace {

uint32_t little(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return value;
}

// An uncompressed BMP shorter than the rows its header promises; stb would
// give the missing rows as black, a picture half there.
bool bmpCutShort(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 26) return false;
    uint32_t offset = little(bytes, 10, 4), header = little(bytes, 14, 4);
    int64_t width = 0, height = 0, bits = 0, compression = 0;
    if (header == 12) {
        width = little(bytes, 18, 2), height = little(bytes, 20, 2), bits = little(bytes, 24, 2);
    } else if (header >= 40 && bytes.size() >= 34) {
        width = static_cast<int32_t>(little(bytes, 18, 4)), height = static_cast<int32_t>(little(bytes, 22, 4));
        bits = little(bytes, 28, 2), compression = little(bytes, 30, 4);
    } else {
        return false;
    }
    if (compression != 0 && compression != 3) return false; // run-length rows have no fixed size
    if (width < 1 || width > 1 << 20) return false;
    int64_t stride = (width * bits + 31) / 32 * 4;
    return int64_t{offset} + stride * std::min<int64_t>(std::abs(height), 1 << 20) > static_cast<int64_t>(bytes.size());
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
    error = pictureSizeProblem(width, height, limits);
    if (!error.empty()) return false;
    if (bmpCutShort(bytes)) return error = EndsEarly, false;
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
        // stb gives the picture whole; reduced from its rows, it is not held twice.
        RowShrinker shrinker;
        startShrinking(shrinker, width, height, 1, goal, picture);
        size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
        for (size_t y = 0; y < static_cast<size_t>(height); ++y) shrinkRow(shrinker, pixels + y * row, channels);
    }
    stbi_image_free(pixels);
    return error.empty();
}
