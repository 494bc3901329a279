#include "decoders/png_picture.h"

#include <cstring>

#include <spng.h>

#include "decoders/colour_profile.h"
#include "decoders/exif.h"
#include "picture/shrink.h"

namespace {

// The size the header declares, read before the decoder checks anything, so
// that even a damaged header of a huge picture says what is wrong.
std::string declaredSizeProblem(const std::vector<uint8_t>& bytes, const PictureLimits& limits) {
    if (bytes.size() < 24) return "";
    auto word = [&](size_t at) {
        return int64_t{bytes[at]} << 24 | int64_t{bytes[at + 1]} << 16 | int64_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    return pictureSizeProblem(word(16), word(20), limits);
}

// The colour chunks, in the order of precedence: iCCP, then sRGB, then gAMA
// and cHRM.
void applyColourChunks(spng_ctx* png, Picture& picture) {
    spng_iccp iccp{};
    if (spng_get_iccp(png, &iccp) == 0 && iccp.profile && iccp.profile_len > 0) {
        const auto* profile = reinterpret_cast<const uint8_t*>(iccp.profile);
        return applyIccProfile(std::vector<uint8_t>(profile, profile + iccp.profile_len), picture);
    }
    uint8_t intent = 0;
    if (spng_get_srgb(png, &intent) == 0) return;
    uint32_t gamma = 0;
    if (spng_get_gama_int(png, &gamma) != 0) gamma = 0;
    spng_chrm chrm{};
    bool hasChrm = spng_get_chrm(png, &chrm) == 0;
    const double chromaticities[8] = {chrm.white_point_x, chrm.white_point_y, chrm.red_x,  chrm.red_y,
                                      chrm.green_x,       chrm.green_y,       chrm.blue_x, chrm.blue_y};
    applyPngColours(gamma, hasChrm ? chromaticities : nullptr, picture);
}

// The Orientation of the first eXIf chunk, found by walking the chunks
// before decoding: a picture's size is chosen for it standing upright, and
// the chunk may come after the pixels.
int exifChunkOrientation(const std::vector<uint8_t>& bytes) {
    for (size_t at = 8; bytes.size() >= 12 && at <= bytes.size() - 12;) {
        size_t size = size_t{bytes[at]} << 24 | size_t{bytes[at + 1]} << 16 | size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (size > bytes.size() - at - 12) return 1;
        if (std::memcmp(&bytes[at + 4], "eXIf", 4) == 0) return exifOrientation(&bytes[at + 8], size);
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return 1;
        at += size + 12;
    }
    return 1;
}

// Decodes the pixels row by row into the reducer, so that only the reduced
// picture and a row or two are held. Interlaced rows come in seven passes
// over the whole picture, which is then decoded whole first.
int decodeRows(spng_ctx* png, const spng_ihdr& header, int orientation, const ShrinkGoal& goal, Picture& picture) {
    int width = 0, height = 0;
    reducedSize(static_cast<int>(header.width), static_cast<int>(header.height), orientation, goal, width, height);
    RowShrinker shrinker;
    startShrinking(shrinker, static_cast<int>(header.width), static_cast<int>(header.height), width, height, picture);
    size_t rowBytes = size_t{header.width} * 4;
    if (header.interlace_method != SPNG_INTERLACE_NONE) {
        size_t size = 0;
        int status = spng_decoded_image_size(png, SPNG_FMT_RGBA8, &size);
        std::vector<uint8_t> rgba(status == 0 ? size : 0);
        if (status == 0) status = spng_decode_image(png, rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        for (size_t at = 0; status == 0 && at + rowBytes <= rgba.size(); at += rowBytes) shrinkRow(shrinker, &rgba[at], 4);
        return status;
    }
    int status = spng_decode_image(png, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    std::vector<uint8_t> row(rowBytes);
    while (status == 0) {
        status = spng_decode_row(png, row.data(), row.size());
        // The last row comes with the end of the picture.
        if (status == 0 || status == SPNG_EOI) shrinkRow(shrinker, row.data(), 4);
    }
    return status == SPNG_EOI && shrinkingDone(shrinker) ? 0 : status == SPNG_EOI ? SPNG_EOF : status;
}

} // namespace

bool loadPng(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
             const ShrinkGoal& goal) {
    error = declaredSizeProblem(bytes, limits);
    if (!error.empty()) return false;
    spng_ctx* png = spng_ctx_new(0);
    if (!png) return error = "out of memory", false;
    // Text and other side chunks are not needed; keep what they may cost small.
    spng_set_chunk_limits(png, 64 * 1024 * 1024, 64 * 1024 * 1024);
    spng_set_png_buffer(png, bytes.data(), bytes.size());
    spng_ihdr header{};
    int status = spng_get_ihdr(png, &header);
    if (status == 0) error = pictureSizeProblem(header.width, header.height, limits);
    if (status == 0 && error.empty()) status = decodeRows(png, header, exifChunkOrientation(bytes), goal, picture);
    if (status != 0) error = std::string("the picture is damaged (") + spng_strerror(status) + ")";
    if (!error.empty()) return spng_ctx_free(png), picture = Picture{}, false;
    applyColourChunks(png, picture);
    spng_phys phys{};
    picture.slidePixelShape = spng_get_phys(png, &phys) == 0 &&
                              hasSlidePixelShape(picture.width, picture.height, phys.ppu_x, phys.ppu_y);
    spng_exif exif{};
    if (spng_get_exif(png, &exif) == 0 && exif.data)
        turnUpright(picture, exifOrientation(reinterpret_cast<const uint8_t*>(exif.data), exif.length));
    spng_ctx_free(png);
    return true;
}
