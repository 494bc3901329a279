// Reads what lumora-replay writes: a 320 by 200 palette PNG, through libspng.
#include "support/snap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <spng.h>

bool readSnap(const std::string& path, Snap* snap) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Emptied first and filled only after a full success, so a failed read leaves both vectors
    // empty, whatever the snap held before.
    snap->pixels.clear();
    snap->palette.clear();
    spng_ctx* png = spng_ctx_new(0);
    if (!png) return false;
    spng_ihdr header = {};
    spng_plte entries = {};
    std::vector<uint8_t> pixels(64000);
    // The chain stops at the first failure, so the image is decoded only once the header has shown
    // that 320 * 200 one-byte indices fill the buffer exactly. SPNG_FMT_PNG keeps the indices as
    // stored.
    bool read = !spng_set_png_buffer(png, file.data(), file.size()) && !spng_get_ihdr(png, &header) &&
                header.width == 320 && header.height == 200 && header.bit_depth == 8 &&
                header.color_type == SPNG_COLOR_TYPE_INDEXED && !spng_get_plte(png, &entries) &&
                entries.n_entries == 256 && !spng_decode_image(png, pixels.data(), pixels.size(), SPNG_FMT_PNG, 0);
    spng_ctx_free(png);
    if (!read) return false;
    snap->pixels = std::move(pixels);
    for (const spng_plte_entry& entry : entries.entries)
        snap->palette.insert(snap->palette.end(), {entry.red, entry.green, entry.blue});
    return true;
}

Snap snapOf(const std::string& dir, const std::string& name) {
    Snap snap;
    EXPECT_TRUE(readSnap(dir + "/" + name, &snap)) << name;
    // The expectation above does not stop the test, so the vectors get their full sizes to keep
    // Snap::at and Snap::dac within bounds.
    if (snap.pixels.size() != 64000) snap.pixels.assign(64000, 0xEE);
    if (snap.palette.size() != 768) snap.palette.assign(768, 0);
    return snap;
}
