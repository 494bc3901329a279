// Reads only what lumora-replay writes: IHDR, PLTE and stored-deflate IDAT.
#include "support/snap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Joins the contents of the stored blocks, starting after the two-byte zlib header. Each block has
// five bytes in front: the flags, the length with its low byte first, and the length's complement,
// which is passed over unchecked. Running out of data before the last block is a failure.
bool inflateStored(const std::vector<uint8_t>& z, std::vector<uint8_t>* raw) {
    size_t at = 2;
    for (;;) {
        if (at + 5 > z.size()) return false;
        bool last = z[at] & 1;
        if ((z[at] & 6) != 0) return false; // only stored blocks
        size_t length = z[at + 1] | z[at + 2] << 8;
        at += 5;
        if (at + length > z.size()) return false;
        raw->insert(raw->end(), z.begin() + static_cast<long>(at), z.begin() + static_cast<long>(at + length));
        at += length;
        if (last) return true;
    }
}

} // namespace

bool readSnap(const std::string& path, Snap* snap) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 8) return false;
    std::vector<uint8_t> idat;
    snap->palette.clear();
    // A chunk takes 12 bytes besides its data: length, type and checksum. The checksum is not
    // compared.
    for (size_t at = 8; at + 12 <= b.size();) {
        uint32_t length = be32(b, at);
        std::string type(b.begin() + static_cast<long>(at + 4), b.begin() + static_cast<long>(at + 8));
        if (at + 12 + length > b.size()) return false;
        auto data = b.begin() + static_cast<long>(at + 8);
        if (type == "PLTE") snap->palette.assign(data, data + length);
        if (type == "IDAT") idat.insert(idat.end(), data, data + length);
        at += 12 + length;
    }
    std::vector<uint8_t> raw;
    // Each of the 200 rows is a filter byte and 320 indices, hence 321; the filter byte is dropped
    // below.
    if (snap->palette.size() != 768 || !inflateStored(idat, &raw) || raw.size() != 200 * 321) return false;
    snap->pixels.clear();
    for (int y = 0; y < 200; ++y) {
        auto row = raw.begin() + y * 321 + 1;
        snap->pixels.insert(snap->pixels.end(), row, row + 320);
    }
    return true;
}

Snap snapOf(const std::string& dir, const std::string& name) {
    Snap snap;
    EXPECT_TRUE(readSnap(dir + "/" + name, &snap)) << name;
    // The expectation above does not stop the test, so the vectors get their full size for at()
    // and dac() to index.
    if (snap.pixels.size() != 64000) snap.pixels.assign(64000, 0xEE);
    if (snap.palette.size() != 768) snap.palette.assign(768, 0);
    return snap;
}
