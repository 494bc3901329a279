#include "decoders/webp_picture.h"

#include <algorithm>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <webp/decode.h>

#include "decoders/colour_profile.h"
#include "decoders/exif.h"
#include "picture/byte_order.h"
#include "picture/on_black.h"
#include "picture/shrink.h"

namespace {

// The first chunk of this kind in the RIFF container, or none: chunks are a
// four-letter kind, a little-endian size and the data, padded to even.
std::vector<uint8_t> chunk(const std::vector<uint8_t>& bytes, const char kind[4]) {
    size_t at = 12;
    if (bytes.size() < at) return {};
    while (bytes.size() - at >= 8) {
        size_t size = readLittleEndian(&bytes[at + 4], 4);
        size_t data = at + 8;
        if (size > bytes.size() - data) return {};
        if (std::memcmp(&bytes[at], kind, 4) == 0)
            return std::vector<uint8_t>(bytes.begin() + static_cast<long>(data), bytes.begin() + static_cast<long>(data + size));
        at = data + size + (size & 1);
        if (at > bytes.size()) return {};
    }
    return {};
}

// libwebp decodes into an output buffer of the whole picture. Natively its
// pages are given back as the reducer takes the rows, so that only a band of
// them is ever held; WebAssembly's memory never shrinks, so there it is a
// plain buffer, as it is where no pages can be mapped (and running out of
// memory is then told as anywhere else).
struct RowBuffer {
    uint8_t* start = nullptr;
    size_t size = 0, released = 0;
    bool mapped = false;
    std::vector<uint8_t> plain;
};

void holdRows(RowBuffer& buffer, size_t size) {
    buffer.size = size;
#ifndef __EMSCRIPTEN__
    void* start = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    buffer.mapped = start != MAP_FAILED;
    if (buffer.mapped) return void(buffer.start = static_cast<uint8_t*>(start));
#endif
    buffer.plain.resize(size);
    buffer.start = buffer.plain.data();
}

// The buffer's pages below `end`, whose rows the reducer has taken.
void releaseRows(RowBuffer& buffer, size_t end) {
#ifndef __EMSCRIPTEN__
    if (!buffer.mapped) return;
    size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE)), upTo = end / page * page;
    if (upTo > buffer.released) ::madvise(buffer.start + buffer.released, upTo - buffer.released, MADV_DONTNEED);
    buffer.released = std::max(buffer.released, upTo);
#else
    (void)buffer, (void)end;
#endif
}

void freeRows(RowBuffer& buffer) {
#ifndef __EMSCRIPTEN__
    if (buffer.mapped) ::munmap(buffer.start, buffer.size);
#endif
    buffer = RowBuffer{};
}

// Decoded a piece of the file at a time, each row handed to the reducer as
// soon as it is decoded and its memory given back: lossless pictures (which
// libwebp itself holds whole, four bytes a pixel, as it decodes them), those
// with alpha and a slide's own crop, reduced from every pixel in linear
// light; the rows are the same bytes as the picture decoded at once.
bool decodeByRows(const std::vector<uint8_t>& bytes, int width, int height, int orientation, const ShrinkGoal& goal,
                  Picture& picture) {
    size_t stride = size_t(width) * 4;
    RowBuffer buffer;
    holdRows(buffer, stride * size_t(height));
    WebPIDecoder* decoder = WebPINewRGB(MODE_RGBA, buffer.start, buffer.size, int(stride));
    if (!decoder) return freeRows(buffer), false;
    RowShrinker shrinker;
    startShrinking(shrinker, width, height, orientation, goal, picture);
    // A piece small enough that few rows come of it however well they
    // compress, large enough that the calls cost nothing beside decoding.
    constexpr size_t Piece = 16 * 1024;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    int rowsTaken = 0;
    for (size_t at = 0; status == VP8_STATUS_SUSPENDED && at < bytes.size(); at += Piece) {
        status = WebPIAppend(decoder, bytes.data() + at, std::min(Piece, bytes.size() - at));
        int decoded = 0;
        if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED) break;
        if (!WebPIDecGetRGB(decoder, &decoded, nullptr, nullptr, nullptr)) continue;
        for (; rowsTaken < std::min(decoded, height); ++rowsTaken) shrinkRow(shrinker, buffer.start + size_t(rowsTaken) * stride, 4);
        releaseRows(buffer, size_t(rowsTaken) * stride);
    }
    WebPIDelete(decoder);
    freeRows(buffer);
    return status == VP8_STATUS_OK && shrinkingDone(shrinker);
}

// libwebp reduces a lossy picture itself as it decodes its rows, so only
// the reduced picture is held. It averages stored values, as JPEG's DCT
// scaling does, which shows little on a photograph but darkens the edges
// of transparent parts laid on black: those, lossless pictures and a
// slide's own crop (which libwebp would move to even pixels) are reduced
// from every pixel, by decodeByRows.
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
    bool decoded = whole ? decodeByRows(bytes, features.width, features.height, orientation, goal, picture)
                         : decodeReduced(bytes, width, height, picture);
    if (!decoded) {
        error = "the WebP picture is damaged";
        return picture = Picture{}, false;
    }
    applyIccProfile(chunk(bytes, "ICCP"), picture);
    turnUpright(picture, orientation);
    return true;
}
