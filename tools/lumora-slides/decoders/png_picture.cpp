#include "decoders/png_picture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include <spng.h>

#include "decoders/colour_profile.h"
#include "decoders/exif.h"
#include "picture/byte_order.h"
#include "picture/shrink.h"

namespace {

// The file's bytes: in memory, or read from an open file as the decoder
// asks, so that a large file is never held whole either; read a window at
// a time, so that a file of many tiny chunks costs no more calls than bytes.
struct PngInput {
    const std::vector<uint8_t>* bytes = nullptr;
    int fd = -1;
    uint64_t size = 0, at = 0; // at: where the decoder's stream has read to
    std::vector<uint8_t> window;
    uint64_t windowAt = 0;
};

bool readAt(PngInput& in, uint64_t at, void* out, size_t count) {
    if (at > in.size || count > in.size - at) return false;
    if (in.bytes) return std::memcpy(out, in.bytes->data() + at, count), true;
    auto* to = static_cast<uint8_t*>(out);
    while (count > 0) {
        if (at < in.windowAt || at >= in.windowAt + in.window.size()) {
            in.window.resize(static_cast<size_t>(std::min<uint64_t>(64 * 1024, in.size - at)));
            in.windowAt = at;
            for (size_t done = 0; done < in.window.size();) {
                ssize_t got = ::pread(in.fd, in.window.data() + done, in.window.size() - done, static_cast<off_t>(at + done));
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) return in.window.clear(), false;
                done += static_cast<size_t>(got);
            }
        }
        size_t offset = static_cast<size_t>(at - in.windowAt), part = std::min(count, in.window.size() - offset);
        std::memcpy(to, in.window.data() + offset, part);
        to += part, at += part, count -= part;
    }
    return true;
}

int readStream(spng_ctx*, void* user, void* out, size_t count) {
    PngInput& in = *static_cast<PngInput*>(user);
    if (!readAt(in, in.at, out, count)) return SPNG_IO_EOF;
    in.at += count;
    return 0;
}

// The size the header declares, read before the decoder checks anything, so
// that even a damaged header of a huge picture says what is wrong.
std::string declaredSizeProblem(PngInput& in, const PictureLimits& limits) {
    uint8_t header[24];
    if (!readAt(in, 0, header, sizeof header)) return "";
    return pictureSizeProblem(readBigEndian(header + 16, 4), readBigEndian(header + 20, 4), limits);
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
int exifChunkOrientation(PngInput& in) {
    uint8_t chunk[8];
    for (uint64_t at = 8; readAt(in, at, chunk, sizeof chunk); at += uint64_t{readBigEndian(chunk, 4)} + 12) {
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) return 1;
        if (std::memcmp(chunk + 4, "eXIf", 4) != 0) continue;
        // More than an EXIF block of a megabyte is no camera's.
        std::vector<uint8_t> exif(std::min<uint32_t>(readBigEndian(chunk, 4), 1 << 20));
        return readAt(in, at + 8, exif.data(), exif.size()) ? exifOrientation(exif.data(), exif.size()) : 1;
    }
    return 1;
}

// Interlaced rows come in seven passes over the whole picture, each pass's
// pixels a step apart in their rows: added to the reduced picture in any
// order, they make the same bytes as the rows in order.
int decodePasses(spng_ctx* png, const spng_ihdr& header, int orientation, const ShrinkGoal& goal, Picture& picture) {
    static constexpr int FirstX[7] = {0, 4, 0, 2, 0, 1, 0}, StepX[7] = {8, 8, 4, 4, 2, 2, 1};
    PixelShrinker shrinker;
    startShrinkingPixels(shrinker, static_cast<int>(header.width), static_cast<int>(header.height), orientation, goal,
                         picture);
    int status = spng_decode_image(png, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    std::vector<uint8_t> row(size_t{header.width} * 4);
    while (status == 0) {
        spng_row_info info{};
        status = spng_get_row_info(png, &info);
        if (status == 0) status = spng_decode_row(png, row.data(), row.size());
        if ((status == 0 || status == SPNG_EOI) && info.pass >= 0 && info.pass < 7)
            shrinkPixels(shrinker, static_cast<int>(info.row_num), row.data(), 4, FirstX[info.pass], StepX[info.pass]);
    }
    if (status != SPNG_EOI) return status;
    finishShrinkingPixels(shrinker);
    return 0;
}

// Decodes the pixels row by row into the reducer, so that only the reduced
// picture and a row or two are held.
int decodeRows(spng_ctx* png, const spng_ihdr& header, int orientation, const ShrinkGoal& goal, Picture& picture) {
    if (header.interlace_method != SPNG_INTERLACE_NONE) return decodePasses(png, header, orientation, goal, picture);
    RowShrinker shrinker;
    startShrinking(shrinker, static_cast<int>(header.width), static_cast<int>(header.height), orientation, goal, picture);
    int status = spng_decode_image(png, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    std::vector<uint8_t> row(size_t{header.width} * 4);
    while (status == 0) {
        status = spng_decode_row(png, row.data(), row.size());
        // The last row comes with the end of the picture.
        if (status == 0 || status == SPNG_EOI) shrinkRow(shrinker, row.data(), 4);
    }
    return status == SPNG_EOI && shrinkingDone(shrinker) ? 0 : status == SPNG_EOI ? SPNG_EOF : status;
}

bool loadFrom(PngInput& in, Picture& picture, std::string& error, const PictureLimits& limits, const ShrinkGoal& goal) {
    error = declaredSizeProblem(in, limits);
    if (!error.empty()) return false;
    // Each chunk's CRC already tells a damaged file; zlib's own checksum
    // of the pixels would only take time.
    spng_ctx* png = spng_ctx_new(SPNG_CTX_IGNORE_ADLER32);
    if (!png) return error = "out of memory", false;
    // Text and other side chunks are not needed; keep what they may cost small.
    spng_set_chunk_limits(png, 64 * 1024 * 1024, 64 * 1024 * 1024);
    if (in.bytes) spng_set_png_buffer(png, in.bytes->data(), in.bytes->size());
    else spng_set_png_stream(png, readStream, &in);
    spng_ihdr header{};
    int status = spng_get_ihdr(png, &header);
    if (status == 0) error = pictureSizeProblem(header.width, header.height, limits);
    // One orientation for the part the reducer keeps and for the turn.
    int orientation = exifChunkOrientation(in);
    if (status == 0 && error.empty()) status = decodeRows(png, header, orientation, goal, picture);
    if (status != 0) error = std::string("the picture is damaged (") + spng_strerror(status) + ")";
    if (!error.empty()) return spng_ctx_free(png), picture = Picture{}, false;
    applyColourChunks(png, picture);
    spng_phys phys{};
    picture.slidePixelShape = spng_get_phys(png, &phys) == 0 &&
                              hasSlidePixelShape(picture.width, picture.height, phys.ppu_x, phys.ppu_y);
    turnUpright(picture, orientation);
    spng_ctx_free(png);
    return true;
}

} // namespace

bool loadPng(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
             const ShrinkGoal& goal) {
    PngInput in;
    in.bytes = &bytes, in.size = bytes.size();
    return loadFrom(in, picture, error, limits, goal);
}

bool loadPngFile(int fd, uint64_t size, Picture& picture, std::string& error, const PictureLimits& limits,
                 const ShrinkGoal& goal) {
    picture = Picture{};
    PngInput in;
    in.fd = fd, in.size = size;
    return loadFrom(in, picture, error, limits, goal);
}
