/*
 * Encodes a list of samples as a TIFF file in memory, in the layout a TiffShape asks for. makeTiff
 * cuts the image into strips or tiles and takes each through the same steps: gather the samples,
 * difference them, pack them into bytes, compress, and reverse the bits. It notes where each piece
 * lands, since the directory written after the data needs those offsets and sizes. setTiffTag
 * works on a finished file and changes one directory entry in place.
 */
#include "support/tiff_writer.h"

#include <map>
#include <utility>

#include <zlib.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low `size` bytes of the value: 0x1234 in two bytes is 12 34 when big, 34 12 when
// not.
void put(Bytes& out, uint32_t value, int size, bool big) {
    for (int i = 0; i < size; ++i) {
        int shift = big ? 8 * (size - 1 - i) : 8 * i;
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Rows of `stride` samples a pixel, each row starting on a byte.
Bytes packRows(const TiffShape& s, const std::vector<uint16_t>& values, uint32_t pixels, uint32_t rows, uint32_t stride) {
    Bytes out;
    for (uint32_t r = 0; r < rows; ++r) {
        uint32_t acc = 0, held = 0;
        for (uint32_t i = 0; i < pixels * stride; ++i) {
            // A value must stay below 1 << bits, or its high bits would spill into the sample
            // packed before it.
            uint16_t v = values[size_t{r} * pixels * stride + i];
            if (s.bits == 16) {
                put(out, v, 2, s.bigEndian);
                continue;
            }
            acc = acc << s.bits | v;
            held += s.bits;
            // Whole bytes are reached only when the sample size divides 8. Three 4-bit samples 1,
            // 2, 3 give 0x12 here, and the 3 left over becomes 0x30 at the end of the row.
            if (held == 8) out.push_back(static_cast<uint8_t>(acc)), acc = 0, held = 0;
        }
        if (held) out.push_back(static_cast<uint8_t>(acc << (8 - held)));
    }
    return out;
}

// Writes runs of 3 to 128 equal bytes as a count and one byte, and everything else as literal
// stretches of up to 128. The bytes 5 5 5 7 become FE 05 00 07.
Bytes packBits(const Bytes& in) {
    Bytes out;
    size_t i = 0;
    while (i < in.size()) {
        size_t run = 1;
        while (i + run < in.size() && run < 128 && in[i + run] == in[i]) ++run;
        if (run >= 3) {
            // The count is a negative signed byte, 1 - run: a run of 3 is -2, or 0xFE, and one of
            // 128 is -127, or 0x81.
            out.push_back(static_cast<uint8_t>(1 - static_cast<int>(run)));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        // The literal stretch stops where three equal bytes begin, so that the next round can take
        // them as a run. It holds at least one byte, because a run starting at `i` was ruled out
        // above.
        size_t start = i, n = 0;
        while (i < in.size() && n < 128 && !(i + 2 < in.size() && in[i] == in[i + 1] && in[i] == in[i + 2])) ++i, ++n;
        out.push_back(static_cast<uint8_t>(n - 1));
        out.insert(out.end(), in.begin() + static_cast<long>(start), in.begin() + static_cast<long>(i));
    }
    return out;
}

// LZW as TIFF has it: codes from 9 bits, most significant bit first, the
// width growing as the table reaches 511, 1023 and 2047 entries.
Bytes lzw(const Bytes& in) {
    Bytes out;
    uint32_t acc = 0, held = 0, width = 9;
    auto emit = [&](uint32_t code) {
        // Fewer than 8 bits are pending between calls, so with a code of at most 12 bits the
        // accumulator never overflows.
        acc = acc << width | code;
        held += width;
        while (held >= 8) out.push_back(static_cast<uint8_t>(acc >> (held - 8))), held -= 8;
        acc &= (1u << held) - 1;
    };
    // Maps a known string's code and the byte after it to the code of the longer string. Codes 256
    // (clear) and 257 (end) are reserved, so new ones start at 258. The input 7 7 7 is written as
    // 256, 7, 258, 257.
    std::map<std::pair<int, uint8_t>, uint32_t> table;
    uint32_t next = 258;
    emit(256);
    int current = -1;
    for (uint8_t byte : in) {
        if (current < 0) {
            current = byte;
            continue;
        }
        auto found = table.find({current, byte});
        if (found != table.end()) {
            current = static_cast<int>(found->second);
            continue;
        }
        emit(static_cast<uint32_t>(current));
        table[{current, byte}] = next++;
        // The width grows right after entry 511 is added, so the very next code already has 10
        // bits. A reader must change width at the same code, or it loses its place in the stream.
        if (next == (1u << width) && width < 12) ++width;
        // The table is emptied before 12 bits run out. The clear code still goes out at the old
        // width; only the codes after it have 9 bits again.
        if (next == 4093) {
            emit(256);
            table.clear();
            next = 258;
            width = 9;
        }
        current = byte;
    }
    if (current >= 0) {
        emit(static_cast<uint32_t>(current));
        // No entry is stored for the last code, but a reader counts one on receiving it, so the
        // end code's width must allow for it.
        ++next;
        if (next == (1u << width) && width < 12) ++width;
    }
    emit(257);
    if (held) out.push_back(static_cast<uint8_t>(acc << (8 - held)));
    return out;
}

Bytes deflate(const Bytes& in) {
    // The bound is large enough for the worst case, so one call suffices; `size` then holds the
    // length really used.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    Bytes out(size);
    compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), 9);
    out.resize(size);
    return out;
}

void differences(const TiffShape& s, std::vector<uint16_t>& values, uint32_t pixels, uint32_t rows, uint32_t stride) {
    uint32_t mask = s.bits == 16 ? 0xFFFF : 0xFF;
    for (uint32_t r = 0; r < rows; ++r) {
        uint16_t* row = &values[size_t{r} * pixels * stride];
        // Going from right to left, each sample is reduced by a neighbour that still has its
        // original value. The distance is `stride`, so red is compared with red. The row 10, 12,
        // 15 becomes 10, 2, 3, and a negative result wraps within the mask.
        for (size_t i = size_t{pixels} * stride; i-- > stride;) row[i] = static_cast<uint16_t>((row[i] - row[i - stride]) & mask);
    }
}

} // namespace

std::vector<uint8_t> makeTiff(const TiffShape& s, const std::vector<uint16_t>& samples) {
    bool tiled = s.tileWidth > 0;
    uint32_t cw = tiled ? s.tileWidth : s.width, chh = tiled ? s.tileLength : s.rowsPerStrip;
    // Rounded up, so a partly filled last piece counts: a width of 5 with tiles of 4 gives 2
    // across.
    uint32_t across = (s.width + cw - 1) / cw, down = (s.height + chh - 1) / chh;
    uint32_t planes = s.planar ? s.samples : 1, stride = s.planar ? 1 : s.samples;
    Bytes file;
    // Both letters of the byte order mark are the same, so the order they are written in makes no
    // difference.
    put(file, s.bigEndian ? 0x4D4D : 0x4949, 2, true);
    put(file, 42, 2, s.bigEndian);
    put(file, 0, 4, s.bigEndian); // the directory's place, filled in below
    std::vector<uint32_t> offsets, counts;
    for (uint32_t plane = 0; plane < planes; ++plane)
        for (uint32_t ty = 0; ty < down; ++ty)
            for (uint32_t tx = 0; tx < across; ++tx) {
                // The last strip is cut short, but a tile keeps its full size: 10 rows in strips
                // of 8 give 8 and 2. Samples beyond the image's edge are written as 0.
                uint32_t rows = tiled ? chh : std::min(chh, s.height - ty * chh);
                std::vector<uint16_t> values;
                for (uint32_t r = 0; r < rows; ++r)
                    for (uint32_t c = 0; c < cw; ++c)
                        for (uint32_t k = 0; k < stride; ++k) {
                            uint32_t x = tx * cw + c, y = ty * chh + r, sample = s.planar ? plane : k;
                            values.push_back(x < s.width && y < s.height ? samples[(size_t{y} * s.width + x) * s.samples + sample] : 0);
                        }
                bool predicted = s.predictor == 2 && (s.compression == 5 || s.compression == 8 || s.compression == 32946);
                if (predicted) differences(s, values, cw, rows, stride);
                Bytes raw = packRows(s, values, cw, rows, stride);
                Bytes data = s.compression == 5 ? lzw(raw)
                             : s.compression == 8 || s.compression == 32946 ? deflate(raw)
                             : s.compression == 32773 ? packBits(raw)
                                                      : raw;
                // Comes after compression, because the fill order concerns the bytes as stored:
                // 0x01 becomes 0x80.
                if (s.reversedBits)
                    for (uint8_t& b : data) {
                        uint8_t r = 0;
                        for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | ((b >> i) & 1) << (7 - i));
                        b = r;
                    }
                offsets.push_back(static_cast<uint32_t>(file.size()));
                counts.push_back(static_cast<uint32_t>(data.size()));
                file.insert(file.end(), data.begin(), data.end());
            }
    // TIFF wants the directory at an even offset.
    if (file.size() % 2) file.push_back(0);

    // Tags in ascending order: type 3 SHORT, 4 LONG or 7 UNDEFINED (bytes), and their values.
    std::map<uint16_t, std::pair<uint16_t, std::vector<uint32_t>>> tags;
    tags[256] = {4, {s.width}};
    tags[257] = {4, {s.height}};
    tags[258] = {3, std::vector<uint32_t>(s.samples, s.bits)};
    tags[259] = {3, {s.compression}};
    tags[262] = {3, {s.photometric}};
    tags[277] = {3, {s.samples}};
    tags[284] = {3, {s.planar ? 2u : 1u}};
    if (s.predictor != 1) tags[317] = {3, {s.predictor}};
    if (s.orientation) tags[274] = {3, {s.orientation}};
    if (s.extra) tags[338] = {3, {s.extra}};
    if (s.reversedBits) tags[266] = {3, {2}};
    if (s.sampleFormat) tags[339] = {3, std::vector<uint32_t>(s.samples, s.sampleFormat)};
    if (!s.colourMap.empty()) tags[320] = {3, std::vector<uint32_t>(s.colourMap.begin(), s.colourMap.end())};
    if (!s.iccProfile.empty()) tags[34675] = {7, std::vector<uint32_t>(s.iccProfile.begin(), s.iccProfile.end())};
    if (tiled) {
        tags[322] = {4, {s.tileWidth}};
        tags[323] = {4, {s.tileLength}};
        tags[324] = {4, offsets};
        tags[325] = {4, counts};
    } else {
        tags[273] = {4, offsets};
        tags[278] = {4, {s.rowsPerStrip}};
        tags[279] = {4, counts};
    }
    uint32_t directory = static_cast<uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) file[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(directory >> (s.bigEndian ? 8 * (3 - i) : 8 * i));
    // The entry count, 12 bytes an entry and the link to the next image come first. For a
    // directory at 12 with 10 tags, the outside values start at 12 + 2 + 120 + 4 = 138.
    size_t outside = directory + 2 + tags.size() * 12 + 4; // values that do not fit in an entry
    Bytes values;
    put(file, static_cast<uint32_t>(tags.size()), 2, s.bigEndian);
    for (const auto& [tag, typed] : tags) {
        const auto& [type, list] = typed;
        int size = type == 3 ? 2 : type == 7 ? 1 : 4;
        put(file, tag, 2, s.bigEndian);
        put(file, type, 2, s.bigEndian);
        put(file, static_cast<uint32_t>(list.size()), 4, s.bigEndian);
        Bytes packed;
        for (uint32_t v : list) put(packed, v, size, s.bigEndian);
        // Short lists sit in the entry itself, from its first byte, with zeros behind: two SHORTs
        // fit, while three take 6 bytes and go outside.
        if (packed.size() <= 4) {
            packed.resize(4, 0);
            file.insert(file.end(), packed.begin(), packed.end());
        } else {
            put(file, static_cast<uint32_t>(outside + values.size()), 4, s.bigEndian);
            values.insert(values.end(), packed.begin(), packed.end());
            // Keeps the next list at an even offset too.
            if (values.size() % 2) values.push_back(0);
        }
    }
    put(file, 0, 4, s.bigEndian); // no next image
    file.insert(file.end(), values.begin(), values.end());
    return file;
}

bool setTiffTag(std::vector<uint8_t>& file, uint16_t tag, uint32_t value) {
    bool big = file[0] == 'M';
    auto get = [&](size_t at, int size) {
        uint32_t v = 0;
        for (int i = 0; i < size; ++i) v |= uint32_t{file[at + static_cast<size_t>(i)]} << (big ? 8 * (size - 1 - i) : 8 * i);
        return v;
    };
    size_t directory = get(4, 4), count = get(directory, 2);
    for (size_t i = 0; i < count; ++i) {
        size_t at = directory + 2 + 12 * i;
        if (get(at, 2) != tag) continue;
        // A SHORT takes only the low 16 bits of `value`. For a tag whose values lie outside the
        // entry, these same bytes are their offset.
        int size = get(at + 2, 2) == 3 ? 2 : 4;
        for (int k = 0; k < size; ++k)
            file[at + 8 + static_cast<size_t>(k)] = static_cast<uint8_t>(value >> (big ? 8 * (size - 1 - k) : 8 * k));
        return true;
    }
    return false;
}
