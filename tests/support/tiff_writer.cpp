/*
 * Writes TIFF files in memory through libtiff, whose file access goes to callbacks on a growing
 * byte vector. makeTiff sets the tags first, then cuts the samples into strips or tiles, packs
 * each to its bit depth and hands it to libtiff; closing the file completes the bytes. setTiffTag
 * works on such a finished file without libtiff, patching a directory entry in place.
 */
#include "support/tiff_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <tiffio.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The file libtiff writes, held in memory.
struct Sink {
    Bytes bytes;
    // The position of the next read or write; a seek may leave it beyond the end of `bytes`.
    uint64_t at = 0;
};

Sink& sinkOf(thandle_t handle) { return *static_cast<Sink*>(handle); }

tmsize_t readBytes(thandle_t handle, void* into, tmsize_t size) {
    Sink& s = sinkOf(handle);
    // A position at or past the end leaves nothing to read, and the count returned is then 0. The
    // inner min keeps the unsigned subtraction from wrapping.
    size_t n = std::min<size_t>(static_cast<size_t>(size), s.bytes.size() - std::min<size_t>(s.at, s.bytes.size()));
    if (n > 0) std::memcpy(into, s.bytes.data() + s.at, n);
    s.at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeBytes(thandle_t handle, void* from, tmsize_t size) {
    Sink& s = sinkOf(handle);
    size_t n = static_cast<size_t>(size);
    // Grows the file only when the write passes its end, so libtiff can go back and overwrite what
    // it wrote earlier, such as the header's directory offset. A gap left by a seek is filled with
    // zeros.
    if (s.bytes.size() < s.at + n) s.bytes.resize(s.at + n);
    std::memcpy(s.bytes.data() + s.at, from, n);
    s.at += n;
    return size;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    Sink& s = sinkOf(handle);
    return s.at = (whence == SEEK_CUR ? s.at : whence == SEEK_END ? s.bytes.size() : 0) + offset;
}

// The sink belongs to makeTiff, which still needs its bytes after the close, so there is nothing
// to release.
int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return sinkOf(handle).bytes.size(); }
// Returning 0 tells libtiff that the file cannot be mapped, so it uses the read callback.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

// Rows of `stride` samples a pixel, each row starting on a byte; 16-bit
// samples in this machine's order, as libtiff takes them.
Bytes packRows(uint16_t bits, const std::vector<uint16_t>& values, uint32_t pixels, uint32_t rows, uint32_t stride) {
    Bytes out;
    for (uint32_t r = 0; r < rows; ++r) {
        // Both start afresh with each row, which makes the row begin on a byte.
        uint32_t acc = 0, held = 0;
        for (uint32_t i = 0; i < pixels * stride; ++i) {
            uint16_t v = values[size_t{r} * pixels * stride + i];
            if (bits == 16) {
                out.resize(out.size() + 2);
                std::memcpy(&out[out.size() - 2], &v, 2);
                continue;
            }
            acc = acc << bits | v;
            held += bits;
            // A byte is complete only when `held` is exactly 8, so depths other than 16 have to
            // divide 8: 1, 2, 4 or 8.
            if (held == 8) out.push_back(static_cast<uint8_t>(acc)), acc = 0, held = 0;
        }
        // The last samples of a row move to the high bits, with zeros below. Three 4-bit samples
        // 1, 2, 3 become 0x12, 0x30.
        if (held) out.push_back(static_cast<uint8_t>(acc << (8 - held)));
    }
    return out;
}

bool codecWrites(uint16_t compression) {
    return compression == COMPRESSION_NONE || compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE ||
           compression == COMPRESSION_DEFLATE || compression == COMPRESSION_PACKBITS;
}

// The order matters to libtiff: the sample count and depth come before the extra samples and
// colour map that are checked or sized by them, and the compression before the predictor, a tag
// its codec adds.
void setFields(TIFF* tiff, const TiffShape& s) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, s.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, s.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, s.compression);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, s.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    if (s.predictor != 1 && s.compression != COMPRESSION_NONE) TIFFSetField(tiff, TIFFTAG_PREDICTOR, s.predictor);
    if (s.orientation) TIFFSetField(tiff, TIFFTAG_ORIENTATION, s.orientation);
    if (s.extra) {
        uint16_t kinds[] = {s.extra};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, kinds);
    }
    if (s.reversedBits) TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_LSB2MSB);
    if (s.sampleFormat) TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, s.sampleFormat);
    if (!s.colourMap.empty()) {
        // The map is one run of reds, greens and blues, passed as three pointers. libtiff reads 1
        // << bits values from each, so a 4-bit palette needs 48 values in all.
        size_t entries = s.colourMap.size() / 3;
        std::vector<uint16_t> map = s.colourMap;
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data() + entries, map.data() + 2 * entries);
    }
    if (!s.iccProfile.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(s.iccProfile.size()), s.iccProfile.data());
    if (s.tileWidth > 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, s.tileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, s.tileLength);
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, s.rowsPerStrip);
    }
}

} // namespace

std::vector<uint8_t> makeTiff(const TiffShape& s, const std::vector<uint16_t>& samples) {
    Sink sink;
    TIFF* tiff = TIFFClientOpen("test", s.bigEndian ? "wb" : "wl", &sink, readBytes, writeBytes, seekTo, closeNothing,
                                sizeOf, mapNothing, unmapNothing);
    if (!tiff) return {};
    setFields(tiff, s);
    bool tiled = s.tileWidth > 0;
    uint32_t cw = tiled ? s.tileWidth : s.width, chh = tiled ? s.tileLength : s.rowsPerStrip;
    // Rounded up, so a part-filled tile or strip at the edge counts: a width of 10 in tiles of 4
    // gives (10 + 3) / 4 = 3 across.
    uint32_t across = (s.width + cw - 1) / cw, down = (s.height + chh - 1) / chh;
    // Separate planes hold one sample a pixel in each chunk; otherwise one plane holds the samples
    // interleaved.
    uint32_t planes = s.planar ? s.samples : 1, stride = s.planar ? 1 : s.samples;
    // Runs on through the planes, then rows, then columns of chunks, which is how TIFF numbers its
    // strips and tiles.
    uint32_t chunk = 0;
    for (uint32_t plane = 0; plane < planes; ++plane)
        for (uint32_t ty = 0; ty < down; ++ty)
            for (uint32_t tx = 0; tx < across; ++tx, ++chunk) {
                // The last strip holds just the rows left over, while a tile keeps its full size:
                // height 10 in strips of 8 gives 8 rows, then 2.
                uint32_t rows = tiled ? chh : std::min(chh, s.height - ty * chh);
                std::vector<uint16_t> values;
                for (uint32_t r = 0; r < rows; ++r)
                    for (uint32_t c = 0; c < cw; ++c)
                        for (uint32_t k = 0; k < stride; ++k) {
                            uint32_t x = tx * cw + c, y = ty * chh + r, sample = s.planar ? plane : k;
                            // The parts of a tile beyond the image's right or bottom edge are
                            // filled with zeros.
                            values.push_back(x < s.width && y < s.height ? samples[(size_t{y} * s.width + x) * s.samples + sample] : 0);
                        }
                Bytes data = packRows(s.bits, values, cw, rows, stride);
                auto size = static_cast<tmsize_t>(data.size());
                // A compression libtiff does not write here is given the samples as they are.
                if (!codecWrites(s.compression)) tiled ? TIFFWriteRawTile(tiff, chunk, data.data(), size) : TIFFWriteRawStrip(tiff, chunk, data.data(), size);
                else tiled ? TIFFWriteEncodedTile(tiff, chunk, data.data(), size) : TIFFWriteEncodedStrip(tiff, chunk, data.data(), size);
            }
    // Closing writes the directory into the sink, so the bytes must not be taken before.
    TIFFClose(tiff);
    return sink.bytes;
}

bool setTiffTag(std::vector<uint8_t>& file, uint16_t tag, uint32_t value) {
    bool big = file[0] == 'M';
    auto get = [&](size_t at, int size) {
        uint32_t v = 0;
        // Follows the file's byte order: bytes 01 00 read as 256 in a big-endian file and as 1 in
        // a little-endian one.
        for (int i = 0; i < size; ++i) v |= uint32_t{file[at + static_cast<size_t>(i)]} << (big ? 8 * (size - 1 - i) : 8 * i);
        return v;
    };
    // The header holds the directory's offset at byte 4; the directory opens with a 2-byte count
    // of its entries. Just this first directory is searched.
    size_t directory = get(4, 4), count = get(directory, 2);
    for (size_t i = 0; i < count; ++i) {
        // An entry takes 12 bytes: tag (2), type (2), count (4) and value (4), so the value lies 8
        // bytes in.
        size_t at = directory + 2 + 12 * i;
        if (get(at, 2) != tag) continue;
        // Type 3 is SHORT, whose value fills the first 2 bytes of the field; anything else is
        // written as 4 bytes.
        int size = get(at + 2, 2) == 3 ? 2 : 4;
        for (int k = 0; k < size; ++k)
            file[at + 8 + static_cast<size_t>(k)] = static_cast<uint8_t>(value >> (big ? 8 * (size - 1 - k) : 8 * k));
        return true;
    }
    return false;
}
