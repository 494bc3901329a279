#include "picture/picture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <stb/stb_image.h>

#include "decoders/avif_picture.h"
#include "commands/file_bytes.h"
#include "decoders/gif_picture.h"
#include "decoders/jpeg_picture.h"
#include "picture/picture_kinds.h"
#include "decoders/png_picture.h"
#include "decoders/pnm_picture.h"
#include "decoders/shapes.h"
#include "decoders/tiff_picture.h"
#include "decoders/webp_picture.h"

namespace {

bool readWhole(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& error) {
    return readWholeFile(path, limit, bytes, error, "picture file");
}

bool isBmp(const std::vector<uint8_t>& bytes) { return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }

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

// stb's BMP reader, in the file's own channels: stb's conversion between
// channel counts is not used, as it has overrun its buffer on some files.
bool loadBmp(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits) {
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
        picture.width = width;
        picture.height = height;
        layOnBlack(pixels, channels, picture);
    }
    stbi_image_free(pixels);
    return error.empty();
}

} // namespace

bool decodePicture(const std::vector<uint8_t>& bytes, bool shapes, Picture& picture, std::string& error,
                   const PictureLimits& limits) {
    picture = Picture{};
    if (shapes) return renderShapes(bytes, picture, error, limits);
    if (isPng(bytes)) return loadPng(bytes, picture, error, limits);
    if (isJpeg(bytes)) return loadJpeg(bytes, picture, error, limits);
    if (isGif(bytes)) return loadGif(bytes, picture, error, limits);
    if (isWebp(bytes)) return loadWebp(bytes, picture, error, limits);
    if (isTiff(bytes)) return loadTiff(bytes, picture, error, limits);
    if (isBmp(bytes)) return loadBmp(bytes, picture, error, limits);
    if (isPnm(bytes)) return loadPnm(bytes, picture, error, limits);
    if (isAvif(bytes)) return loadAvif(bytes, picture, error, limits);
    error = refusedKind(bytes);
    if (error.empty()) error = "not a picture in a known format (PNG, JPEG, GIF, BMP, WebP, TIFF, PNM or AVIF)";
    return false;
}

bool loadPicture(const std::string& path, Picture& picture, std::string& error) {
    picture = Picture{};
    std::vector<uint8_t> bytes;
    bool shapes = std::filesystem::path(path).extension() == ".shapes";
    if (!readWhole(path, static_cast<size_t>(shapes ? MaxShapesFileBytes : MaxPictureFileBytes), bytes, error)) return false;
    return decodePicture(bytes, shapes, picture, error);
}
