#include "decoders/decoder_memory.h"

#include <cstring>

#include "picture/byte_order.h"
#include "picture/picture_kinds.h"

bool decodesReduced(const uint8_t* start, size_t count, const ShrinkGoal& goal) {
    if (goal.across <= 0) return false;
    switch (pictureKindOf(start, count)) {
    case PictureKind::Jpeg: return goal.partWidth <= 0; // the DCT cannot cut a crop out
    case PictureKind::Png: return true; // interlaced passes too, added to the reduced picture as they come
    case PictureKind::Webp: // the first chunk: lossless, held whole by libwebp
        return count > 16 && std::memcmp(start + 12, "VP8L", 4) != 0;
    case PictureKind::Gif: return true; // an interlaced frame holds a byte a pixel, no more
    case PictureKind::Tiff: return true; // a strip or a row of tiles at a time
    case PictureKind::Bmp: return bmpReadByRows(start, count);
    default: return false;
    }
}

// The common BMPs, uncompressed in 1, 4, 8, 24 or 32 bits with a Windows
// header, are read a row at a time from the bytes in memory; stb reads the
// rest (run-length, bit fields, 16 bits, OS/2 headers) whole. Told from
// the first 32 bytes, which hold the low bytes of the compression (its
// high bytes no kind uses).
bool bmpReadByRows(const uint8_t* start, size_t count) {
    if (count < 32) return false;
    uint32_t header = readLittleEndian(start + 14, 4), bits = readLittleEndian(start + 28, 2);
    return (header == 40 || header == 108 || header == 124) && readLittleEndian(start + 30, 2) == 0 &&
           (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32);
}
