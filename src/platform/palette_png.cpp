/*
 * Turns palette indices into a PNG in memory through one libspng context; `status` keeps the first
 * error and skips the later encoding steps, so a failure comes out as an empty vector, which the
 * file writer reports as false.
 */
#include "platform/palette_png.h"

#include <cstdlib>
#include <fstream>

#include <spng.h>

std::vector<uint8_t> palettePng(int width, int height, const uint8_t* pixels, const uint8_t* palette,
                                PngPixelShape shape) {
    if (width < 1 || height < 1) return {};
    spng_ctx* png = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!png) return {};
    int status = spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header = {};
    header.width = static_cast<uint32_t>(width), header.height = static_cast<uint32_t>(height);
    header.bit_depth = 8, header.color_type = SPNG_COLOR_TYPE_INDEXED;
    if (!status) status = spng_set_ihdr(png, &header);
    spng_plte entries = {};
    entries.n_entries = 256;
    for (uint32_t i = 0; i < 256; ++i)
        entries.entries[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], 255};
    if (!status) status = spng_set_plte(png, &entries);
    if (!status && shape.across && shape.down) {
        spng_phys physical = {shape.across, shape.down, 0}; // unit 0: the ratio only
        status = spng_set_phys(png, &physical);
    }
    // Goes in as the byte count of the pixels, one byte each (320 by 200 gives 64000), and comes
    // back from spng_get_png_buffer as the length of the PNG.
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!status) status = spng_encode_image(png, pixels, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    // The fetched buffer is the caller's, so it outlives the context and is released with free.
    void* bytes = status ? nullptr : spng_get_png_buffer(png, &size, &status);
    spng_ctx_free(png);
    std::vector<uint8_t> file;
    if (bytes) file.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
    std::free(bytes);
    return file;
}

bool writePalettePng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette, PngPixelShape shape) {
    std::vector<uint8_t> png = palettePng(width, height, pixels, palette, shape);
    // Tested before the file is opened, so a failed encoding doesn't truncate an existing file.
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing first lets a failed open or write show in the result.
    return static_cast<bool>(out.flush());
}
