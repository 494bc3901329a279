/*
 * Builds a PNG in memory with libspng: the header goes in first, then whichever optional chunks
 * the caller asked for, then the pixels, and the encoded bytes come back as a vector.
 */
#include "support/png_writer.h"

#include <cstdlib>
#include <cstring>

#include <spng.h>

std::vector<uint8_t> pngFile(int width, int height, int channels, const std::vector<uint8_t>& pixels,
                             const PngChunks& chunks) {
    spng_ctx* png = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1);
    // Any channel count other than 4 is written as RGB.
    uint8_t colourType = channels == 4 ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_ihdr header{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, colourType, 0, 0,
                     static_cast<uint8_t>(chunks.interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE)};
    spng_set_ihdr(png, &header);
    if (!chunks.icc.empty()) {
        spng_iccp iccp{};
        std::strcpy(iccp.profile_name, "test");
        iccp.profile_len = chunks.icc.size();
        iccp.profile = reinterpret_cast<char*>(const_cast<uint8_t*>(chunks.icc.data()));
        spng_set_iccp(png, &iccp);
    }
    if (!chunks.exif.empty()) {
        spng_exif exif{chunks.exif.size(), reinterpret_cast<char*>(const_cast<uint8_t*>(chunks.exif.data()))};
        spng_set_exif(png, &exif);
    }
    if (chunks.physX) {
        // Unit 0 means unspecified, so only the ratio counts: 2 and 1 describe pixels half as wide
        // as they are tall.
        spng_phys phys{chunks.physX, chunks.physY, 0};
        spng_set_phys(png, &phys);
    }
    if (chunks.gamma > 0) spng_set_gama(png, chunks.gamma);
    if (const double* c = chunks.chromaticities) {
        spng_chrm chrm{c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
        spng_set_chrm(png, &chrm);
    }
    if (chunks.srgb) spng_set_srgb(png, 0);
    // SPNG_FMT_PNG takes the pixels in the header's own layout, so a 2 by 2 RGBA picture needs 16
    // bytes; finalizing adds the end chunk.
    spng_encode_image(png, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t size = 0;
    int error = 0;
    auto* out = static_cast<uint8_t*>(spng_get_png_buffer(png, &size, &error));
    std::vector<uint8_t> file(out, out + size);
    // The buffer passed to the caller with spng_get_png_buffer, so freeing the context would not
    // release it.
    std::free(out);
    spng_ctx_free(png);
    return file;
}
