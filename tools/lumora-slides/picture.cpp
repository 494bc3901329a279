/*
 * Turns the bytes of a picture file into RGB pixels laid on black. loadPicture reads the file and
 * decodePicture picks a reader: shapes by the caller's word, WebP and TIFF by their bytes,
 * stb_image for the rest. The WebP and stb_image readers test the size the header gives before
 * decoding, then hand RGBA pixels to composite. A failure returns false with the reason in error.
 */
#include "picture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <stb/stb_image.h>
#include <webp/decode.h>

#include "file_bytes.h"
#include "shapes.h"
#include "tiff_picture.h"

std::string pictureSizeProblem(int64_t width, int64_t height, const PictureLimits& limits) {
    if (width < 1 || height < 1) return "the picture has no pixels";
    // The sides are tested before the product, so only sides within the limit are multiplied. A
    // megapixel is 1024 * 1024 here: a limit of 67108864 pixels is told as 64.
    if (width > limits.side || height > limits.side || width * height > limits.pixels)
        return "the picture is too large: " + std::to_string(width) + " by " + std::to_string(height) +
               " pixels; at most " + std::to_string(limits.side) + " on a side and " +
               std::to_string(limits.pixels / (1024 * 1024)) + " megapixels are accepted";
    return "";
}

namespace {

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    uintmax_t size = 0;
    if (!readFileStart(path, static_cast<size_t>(MaxPictureFileBytes), bytes, size)) {
        error = fileExists(path) ? "cannot read the picture file" : "no such picture file";
        return false;
    }
    // At most the limit is read, while size is the full size of the file, so a longer file is
    // refused here instead of being decoded cut short.
    if (size > static_cast<uintmax_t>(MaxPictureFileBytes)) {
        error = "the file is larger than 256 MiB";
        return false;
    }
    return true;
}

// Lays the picture on black, keeping its colour where it is opaque.
void composite(const uint8_t* rgba, Picture& picture) {
    size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    picture.rgb.resize(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        // Adding 127 rounds to the nearest: 200 at alpha 128 is 25727 / 255 = 100. Alpha 255 gives
        // the colour back unchanged and alpha 0 gives black.
        unsigned alpha = rgba[4 * i + 3];
        for (size_t c = 0; c < 3; ++c)
            picture.rgb[3 * i + c] = static_cast<uint8_t>((rgba[4 * i + c] * alpha + 127) / 255);
    }
}

bool isWebp(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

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
    // Refused on the header's size, before WebPDecodeRGBA allocates four bytes for every pixel.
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
    composite(rgba, picture);
    // composite has filled picture.rgb by now; the decoder's buffer belongs to this function and
    // must go back through WebPFree.
    WebPFree(rgba);
    return true;
}

// The size a PNG file's header declares: the decoder refuses sizes far above
// ours without saying why.
std::string pngSizeProblem(const std::vector<uint8_t>& bytes, const PictureLimits& limits) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width and height stand at 16 and 20, after the 8-byte signature and the length and type of
    // the first chunk. Bytes that are too few or not PNG give "" and are left for stb_image to
    // judge.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0) return "";
    auto word = [&](size_t at) {
        // 64 bits keep a width with its top bit set positive, so that it is refused as too large.
        return int64_t{bytes[at]} << 24 | int64_t{bytes[at + 1]} << 16 | int64_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    return pictureSizeProblem(word(16), word(20), limits);
}

bool loadStb(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits) {
    int width = 0, height = 0, channels = 0;
    error = pngSizeProblem(bytes, limits);
    if (!error.empty()) return false;
    if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
        error = "not a picture in a known format (PNG, JPEG, GIF, BMP, WebP, TIFF, ...), or one too large to decode";
        return false;
    }
    error = pictureSizeProblem(width, height, limits);
    if (!error.empty()) return false;
    // The last argument asks for four channels whatever the file holds, as composite reads RGBA;
    // channels still receives the file's own count.
    uint8_t* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                          &channels, 4);
    if (!rgba) {
        std::string reason = stbi_failure_reason();
        for (char& c : reason) c = c >= 32 && c <= 126 ? c : '?'; // some name the bytes they met
        error = "the picture is damaged (" + reason + ")";
        return false;
    }
    picture.width = width;
    picture.height = height;
    composite(rgba, picture);
    stbi_image_free(rgba);
    return true;
}

} // namespace

bool decodePicture(const std::vector<uint8_t>& bytes, bool shapes, Picture& picture, std::string& error,
                   const PictureLimits& limits) {
    picture = Picture{};
    if (shapes) return renderShapes(bytes, picture, error, limits);
    if (isWebp(bytes)) return loadWebp(bytes, picture, error, limits);
    if (isTiff(bytes)) return loadTiff(bytes, picture, error, limits);
    return loadStb(bytes, picture, error, limits);
}

bool loadPicture(const std::string& path, Picture& picture, std::string& error) {
    picture = Picture{};
    std::vector<uint8_t> bytes;
    if (!readWhole(path, bytes, error)) return false;
    // The ending alone picks the shapes reader; other pictures are told apart by their bytes,
    // whatever their name.
    return decodePicture(bytes, std::filesystem::path(path).extension() == ".shapes", picture, error);
}
