#include "decoders/tiff_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <zlib.h>

#include "decoders/colour_profile.h"
#include "decoders/tiff_directory.h"

namespace {

constexpr char SaveAs[] = "; save the picture as PNG or uncompressed TIFF";

enum Tag : uint16_t {
    ImageWidth = 256,
    ImageLength = 257,
    BitsPerSample = 258,
    Compression = 259,
    Photometric = 262,
    FillOrder = 266,
    StripOffsets = 273,
    Orientation = 274,
    SamplesPerPixel = 277,
    RowsPerStrip = 278,
    StripByteCounts = 279,
    PlanarConfiguration = 284,
    Predictor = 317,
    ColorMap = 320,
    TileWidth = 322,
    TileLength = 323,
    TileOffsets = 324,
    TileByteCounts = 325,
    ExtraSamples = 338,
    SampleFormat = 339,
    IccProfile = 34675,
};

enum Method : uint32_t { NoCompression = 1, Lzw = 5, Deflate = 8, PackBits = 32773, OldDeflate = 32946 };
enum Colours : uint32_t { WhiteIsZero = 0, BlackIsZero = 1, Rgb = 2, Palette = 3 };

const char* compressionName(uint32_t code) {
    switch (code) {
    case 2: return "CCITT modified Huffman";
    case 3: return "CCITT Group 3 fax";
    case 4: return "CCITT Group 4 fax";
    case 6: return "old-style JPEG";
    case 7: return "JPEG";
    case 32809: return "ThunderScan";
    case 34661: return "JBIG";
    case 34676: case 34677: return "SGI LogLuv";
    case 34712: return "JPEG 2000";
    case 34887: return "LERC";
    case 34925: return "LZMA";
    case 50000: return "Zstandard";
    case 50001: return "WebP";
    case 52546: return "JPEG XL";
    default: return "unknown";
    }
}

const char* colourName(uint32_t code) {
    switch (code) {
    case 4: return "transparency mask";
    case 5: return "CMYK";
    case 6: return "YCbCr";
    case 8: return "CIE L*a*b*";
    case 9: return "ICC L*a*b*";
    case 10: return "ITU L*a*b*";
    case 32844: return "LogL";
    case 32845: return "LogLuv";
    case 32803: return "colour filter array";
    case 34892: return "linear raw";
    default: return "unknown";
    }
}

enum class Unpacked { Done, Short, Bad };

// PackBits runs into exactly `out`'s size.
Unpacked unpackBits(const uint8_t* in, size_t size, std::vector<uint8_t>& out) {
    size_t at = 0, made = 0;
    while (made < out.size()) {
        if (at >= size) return Unpacked::Short;
        int n = static_cast<int8_t>(in[at++]);
        if (n >= 0) {
            size_t run = std::min<size_t>(static_cast<size_t>(n) + 1, out.size() - made);
            if (size - at < run) return Unpacked::Short;
            std::memcpy(out.data() + made, in + at, run);
            at += static_cast<size_t>(n) + 1;
            made += run;
        } else if (n != -128) {
            if (at >= size) return Unpacked::Short;
            size_t run = std::min<size_t>(static_cast<size_t>(1 - n), out.size() - made);
            std::memset(out.data() + made, in[at++], run);
            made += run;
        }
    }
    return Unpacked::Done;
}

// LZW codes of 9 to 12 bits, most significant bit first, the code size
// growing one code before the table needs it, as TIFF writers do.
Unpacked unpackLzw(const uint8_t* in, size_t size, std::vector<uint8_t>& out) {
    constexpr uint32_t Clear = 256, End = 257, First = 258, Codes = 4096;
    std::array<uint16_t, Codes> prefix{};
    std::array<uint8_t, Codes> last{}, head{};
    std::array<uint16_t, Codes> length{};
    for (uint32_t i = 0; i < 256; ++i) last[i] = head[i] = static_cast<uint8_t>(i), length[i] = 1;
    uint32_t next = First, width = 9, previous = Codes;
    size_t made = 0;
    uint64_t bitAt = 0, bits = uint64_t{size} * 8;
    // Writes the string of `code`, as much of it as fits.
    auto emit = [&](uint32_t code) {
        size_t n = length[code], end = made + n;
        for (uint32_t c = code; n > 0; c = prefix[c]) {
            --n;
            if (made + n < out.size()) out[made + n] = last[c];
        }
        made = std::min(end, out.size());
    };
    while (made < out.size()) {
        if (bits - bitAt < width) return Unpacked::Short;
        uint32_t code = 0;
        for (uint32_t i = 0; i < width; ++i, ++bitAt)
            code = code << 1 | ((in[bitAt >> 3] >> (7 - (bitAt & 7))) & 1);
        if (code == End) return Unpacked::Short;
        if (code == Clear) {
            next = First, width = 9, previous = Codes;
            continue;
        }
        if (previous == Codes) {
            if (code >= 256) return Unpacked::Bad;
            emit(code);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= Codes)) return Unpacked::Bad;
        if (next < Codes) {
            // The new string: the previous one and the first byte of this one
            // (of the previous one when this code is the one being made).
            prefix[next] = static_cast<uint16_t>(previous);
            head[next] = head[previous];
            last[next] = code == next ? head[previous] : head[code];
            length[next] = static_cast<uint16_t>(std::min<uint32_t>(length[previous] + 1u, 65535u));
            ++next;
        }
        emit(code);
        previous = code;
        if (next + 1 >= (1u << width) && width < 12) ++width;
    }
    return Unpacked::Done;
}

Unpacked inflateAll(const uint8_t* in, size_t size, std::vector<uint8_t>& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return Unpacked::Bad;
    z.next_in = const_cast<uint8_t*>(in);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (status == Z_OK && z.avail_out > 0) status = inflate(&z, Z_NO_FLUSH);
    bool full = z.avail_out == 0;
    inflateEnd(&z);
    if (full) return Unpacked::Done;
    return status == Z_BUF_ERROR || status == Z_STREAM_END ? Unpacked::Short : Unpacked::Bad;
}

struct Layout {
    uint32_t width = 0, height = 0;
    uint32_t samples = 1, bits = 1, colours = BlackIsZero, compression = NoCompression, predictor = 1;
    uint32_t base = 1;       // colour samples a pixel: 1 or 3
    uint32_t used = 1;       // ... and the alpha sample, if any
    bool associated = false; // alpha already multiplied into the colours
    bool planar = false, tiled = false, reversedBits = false;
    uint32_t chunkWidth = 0, chunkHeight = 0, across = 1, down = 1;
    uint32_t orientation = 1;
};

uint32_t sampleAt(const uint8_t* row, size_t index, uint32_t bits, bool big) {
    if (bits == 8) return row[index];
    if (bits == 16) return big ? uint32_t{row[2 * index]} << 8 | row[2 * index + 1] : uint32_t{row[2 * index + 1]} << 8 | row[2 * index];
    size_t bit = index * bits;
    return (row[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

// Undoes horizontal differencing on one row of 8- or 16-bit samples.
void undoPredictor(uint8_t* row, size_t pixels, size_t stride, uint32_t bits, bool big) {
    size_t count = pixels * stride;
    if (bits == 8) {
        for (size_t i = stride; i < count; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - stride]);
        return;
    }
    for (size_t i = stride; i < count; ++i) {
        uint32_t value = (sampleAt(row, i, 16, big) + sampleAt(row, i - stride, 16, big)) & 0xFFFF;
        row[2 * i + (big ? 0 : 1)] = static_cast<uint8_t>(value >> 8);
        row[2 * i + (big ? 1 : 0)] = static_cast<uint8_t>(value);
    }
}

uint8_t reversed(uint8_t b) {
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

struct Reading {
    const TiffBytes& file;
    const TiffDirectory& dir;
    const PictureLimits& limits;
    std::string& error;
    Layout at;

    bool fail(const std::string& why) { return error = why, false; }
    bool damaged(const std::string& why) { return fail("the TIFF picture is damaged (" + why + ")"); }
    bool value(uint16_t tag, uint32_t fallback, uint32_t& out, const char* name) {
        return readTiffValue(file, dir, tag, fallback, out) || damaged(std::string("its ") + name + " cannot be read");
    }

    bool readLayout() {
        Layout& l = at;
        if (!dir.find(ImageWidth) || !dir.find(ImageLength)) return damaged("it has no picture size");
        if (!value(ImageWidth, 0, l.width, "width") || !value(ImageLength, 0, l.height, "height")) return false;
        error = pictureSizeProblem(l.width, l.height, limits);
        if (!error.empty()) return false;

        if (!value(Compression, NoCompression, l.compression, "compression")) return false;
        if (l.compression != NoCompression && l.compression != Lzw && l.compression != Deflate &&
            l.compression != OldDeflate && l.compression != PackBits)
            return fail("TIFF compression " + std::to_string(l.compression) + " (" + compressionName(l.compression) +
                        ") is not supported" + SaveAs);
        if (!value(SamplesPerPixel, 1, l.samples, "samples per pixel")) return false;
        if (l.samples < 1 || l.samples > 16) return damaged(std::to_string(l.samples) + " samples a pixel");
        uint32_t fallbackColours = l.samples >= 3 ? Rgb : BlackIsZero;
        if (!value(Photometric, fallbackColours, l.colours, "colour kind")) return false;
        if (l.colours > Palette)
            return fail("TIFF colour kind " + std::to_string(l.colours) + " (" + colourName(l.colours) +
                        ") is not supported; save the picture as PNG or as an RGB, grey or palette TIFF");
        l.base = l.colours == Rgb ? 3 : 1;
        if (l.samples < l.base) return damaged("an RGB picture with " + std::to_string(l.samples) + " samples a pixel");

        std::vector<uint32_t> bits{1};
        if (const TiffEntry* e = dir.find(BitsPerSample); e && !readTiffValues(file, *e, l.samples, bits))
            return damaged("its bits per sample cannot be read");
        if (bits.empty()) return damaged("its bits per sample cannot be read");
        l.bits = bits[0];
        if (std::any_of(bits.begin(), bits.end(), [&](uint32_t b) { return b != l.bits; }))
            return fail("TIFF pictures whose samples differ in size are not supported" + std::string(SaveAs));
        uint32_t format = 1;
        if (!value(SampleFormat, 1, format, "sample format")) return false;
        if (format == 3) return fail("TIFF floating-point samples are not supported" + std::string(SaveAs));
        if (format == 2) return fail("TIFF signed samples are not supported" + std::string(SaveAs));
        if (format != 1 && format != 4) return damaged("sample format " + std::to_string(format));
        bool allowed = l.colours == Palette ? l.bits == 1 || l.bits == 2 || l.bits == 4 || l.bits == 8
                       : l.colours == Rgb   ? l.bits == 8 || l.bits == 16
                                            : l.bits == 1 || l.bits == 2 || l.bits == 4 || l.bits == 8 || l.bits == 16;
        if (!allowed)
            return fail("TIFF " + std::string(l.colours == Palette ? "palette" : l.colours == Rgb ? "RGB" : "grey") +
                        " pictures of " + std::to_string(l.bits) + " bits a sample are not supported" + SaveAs);

        if (l.samples > l.base) {
            std::vector<uint32_t> extra;
            if (const TiffEntry* e = dir.find(ExtraSamples); e && !readTiffValues(file, *e, 1, extra))
                return damaged("its extra samples cannot be read");
            if (!extra.empty() && (extra[0] == 1 || extra[0] == 2)) {
                l.used = l.base + 1;
                l.associated = extra[0] == 1;
            } else {
                l.used = l.base;
            }
        } else {
            l.used = l.base;
        }

        uint32_t planar = 1, fill = 1;
        if (!value(PlanarConfiguration, 1, planar, "planar configuration") || !value(FillOrder, 1, fill, "fill order"))
            return false;
        if (planar != 1 && planar != 2) return damaged("planar configuration " + std::to_string(planar));
        l.planar = planar == 2 && l.samples > 1;
        l.reversedBits = fill == 2;

        if (!value(Predictor, 1, l.predictor, "predictor")) return false;
        if (l.compression != Lzw && l.compression != Deflate && l.compression != OldDeflate) l.predictor = 1;
        if (l.predictor == 3) return fail("the TIFF floating-point predictor is not supported" + std::string(SaveAs));
        if (l.predictor != 1 && l.predictor != 2) return damaged("predictor " + std::to_string(l.predictor));
        if (l.predictor == 2 && l.bits < 8)
            return fail("the TIFF predictor on " + std::to_string(l.bits) + "-bit samples is not supported" + SaveAs);

        if (!value(Orientation, 1, l.orientation, "orientation")) return false;
        if (l.orientation < 1 || l.orientation > 8) l.orientation = 1;

        l.tiled = dir.find(TileWidth) || dir.find(TileLength) || dir.find(TileOffsets);
        if (l.tiled) {
            if (!value(TileWidth, 0, l.chunkWidth, "tile width") || !value(TileLength, 0, l.chunkHeight, "tile length"))
                return false;
            if (l.chunkWidth < 1 || l.chunkHeight < 1 || l.chunkWidth > 65536 || l.chunkHeight > 65536 ||
                int64_t{l.chunkWidth} * l.chunkHeight > std::max<int64_t>(limits.pixels, 1 << 16))
                return damaged("tiles of " + std::to_string(l.chunkWidth) + " by " + std::to_string(l.chunkHeight));
            l.across = (l.width + l.chunkWidth - 1) / l.chunkWidth;
            l.down = (l.height + l.chunkHeight - 1) / l.chunkHeight;
        } else {
            uint32_t rows = 0;
            if (!value(RowsPerStrip, UINT32_MAX, rows, "rows per strip")) return false;
            if (rows < 1) return damaged("strips of no rows");
            l.chunkWidth = l.width;
            l.chunkHeight = std::min(rows, l.height);
            l.down = (l.height + l.chunkHeight - 1) / l.chunkHeight;
        }
        return true;
    }

    bool readChunk(size_t index, uint32_t offset, uint32_t count, std::vector<uint8_t>& out) {
        const char* kind = at.tiled ? "tile " : "strip ";
        if (offset >= file.size && !out.empty()) return damaged(kind + std::to_string(index + 1) + " lies outside the file");
        size_t available = std::min<size_t>(count, file.size - std::min<size_t>(offset, file.size));
        const uint8_t* in = file.data + std::min<size_t>(offset, file.size);
        std::vector<uint8_t> flipped;
        if (at.reversedBits) {
            flipped.assign(in, in + available);
            for (uint8_t& b : flipped) b = reversed(b);
            in = flipped.data();
        }
        Unpacked result = Unpacked::Done;
        switch (at.compression) {
        case NoCompression:
            if (available < out.size()) result = Unpacked::Short;
            else std::memcpy(out.data(), in, out.size());
            break;
        case PackBits: result = unpackBits(in, available, out); break;
        case Lzw: result = unpackLzw(in, available, out); break;
        default: result = inflateAll(in, available, out); break;
        }
        if (result == Unpacked::Short) return damaged(kind + std::to_string(index + 1) + " is cut short");
        if (result == Unpacked::Bad)
            return damaged(kind + std::to_string(index + 1) + " holds bad " + (at.compression == Lzw ? "LZW" : "Deflate") + " data");
        return true;
    }

    // The picture's samples, `used` bytes a pixel, row by row: colours and
    // alpha scaled to 8 bits, palette indexes as they are.
    bool readSamples(std::vector<uint8_t>& samples) {
        const Layout& l = at;
        uint32_t planes = l.planar ? l.samples : 1;
        uint64_t perPlane = uint64_t{l.across} * l.down, chunks = perPlane * planes;
        // Every chunk costs a decoder's start-up besides its bytes: a picture
        // of millions of one-pixel tiles would take minutes within the limits.
        constexpr int64_t ChunkCost = 1024;
        DecodeBudget budget{8 * (int64_t{l.width} * l.height * l.used) + 4 * static_cast<int64_t>(file.size) + (1 << 20)};
        if (!budget.spend(static_cast<int64_t>(std::min<uint64_t>(chunks, INT64_MAX / ChunkCost)) * ChunkCost))
            return fail(TakesTooLong);
        const TiffEntry* offsetsEntry = dir.find(l.tiled ? TileOffsets : StripOffsets);
        const TiffEntry* countsEntry = dir.find(l.tiled ? TileByteCounts : StripByteCounts);
        if (!offsetsEntry) return damaged(l.tiled ? "it has no tile offsets" : "it has no strip offsets");
        std::vector<uint32_t> offsets, counts;
        if (!readTiffValues(file, *offsetsEntry, chunks, offsets) || offsets.size() < chunks)
            return damaged(std::string("its ") + (l.tiled ? "tile" : "strip") + " offsets cannot be read");
        uint32_t stride = l.planar ? 1 : l.samples;
        uint64_t rowBytes = (uint64_t{l.chunkWidth} * stride * l.bits + 7) / 8;
        // As much as the largest picture accepted in 16-bit RGBA takes.
        if (rowBytes * l.chunkHeight > static_cast<uint64_t>(limits.pixels) * 8 + 65536)
            return fail(std::string("the TIFF picture's ") + (l.tiled ? "tiles" : "strips") + " are too large");
        if (countsEntry) {
            if (!readTiffValues(file, *countsEntry, chunks, counts) || counts.size() < chunks)
                return damaged(std::string("its ") + (l.tiled ? "tile" : "strip") + " sizes cannot be read");
        } else if (l.compression == NoCompression) {
            counts.assign(chunks, static_cast<uint32_t>(std::min<uint64_t>(rowBytes * l.chunkHeight, UINT32_MAX)));
        } else {
            return damaged(std::string("it has no ") + (l.tiled ? "tile" : "strip") + " sizes");
        }

        samples.assign(size_t{l.width} * l.height * l.used, 0);
        bool palette = l.colours == Palette;
        uint32_t most = (1u << l.bits) - 1;
        bool big = file.big;
        std::vector<uint8_t> chunk;
        for (size_t k = 0; k < chunks; ++k) {
            uint32_t plane = static_cast<uint32_t>(k / perPlane), within = static_cast<uint32_t>(k % perPlane);
            if (plane >= l.used) continue; // samples not shown
            uint32_t x0 = (within % l.across) * l.chunkWidth, y0 = (within / l.across) * l.chunkHeight;
            uint32_t rows = l.tiled ? l.chunkHeight : std::min(l.chunkHeight, l.height - y0);
            chunk.assign(static_cast<size_t>(rowBytes * rows), 0);
            if (!budget.spend(static_cast<int64_t>(std::min<uint64_t>(counts[k], file.size))))
                return fail(TakesTooLong);
            if (!readChunk(k, offsets[k], counts[k], chunk)) return false;
            for (uint32_t r = 0; r < rows && y0 + r < l.height; ++r) {
                uint8_t* row = chunk.data() + r * rowBytes;
                if (l.predictor == 2) undoPredictor(row, l.chunkWidth, stride, l.bits, big);
                uint32_t shown = std::min(l.chunkWidth, l.width - x0);
                for (uint32_t c = 0; c < shown; ++c) {
                    uint8_t* out = &samples[(size_t{y0 + r} * l.width + x0 + c) * l.used];
                    for (uint32_t s = 0; s < stride; ++s) {
                        uint32_t sample = l.planar ? plane : s;
                        if (sample >= l.used) continue;
                        uint32_t v = sampleAt(row, size_t{c} * stride + s, l.bits, big);
                        out[sample] = palette && sample == 0 ? static_cast<uint8_t>(v)
                                      : l.bits == 16         ? static_cast<uint8_t>((v * 255 + 32767) / 65535)
                                                             : static_cast<uint8_t>(v * 255 / most);
                    }
                }
            }
        }
        return true;
    }

    // The palette as 8-bit red, green, blue; 1 << bits entries.
    bool readPalette(std::vector<uint8_t>& rgb) {
        size_t entries = size_t{1} << at.bits;
        const TiffEntry* e = dir.find(ColorMap);
        std::vector<uint32_t> map;
        if (!e) return damaged("a palette picture without a palette");
        if (!readTiffValues(file, *e, 3 * entries, map) || map.size() < 3 * entries)
            return damaged("its palette cannot be read");
        // Some writers put 8-bit values in the 16-bit fields.
        bool narrow = std::all_of(map.begin(), map.end(), [](uint32_t v) { return v < 256; });
        rgb.resize(3 * entries);
        for (size_t i = 0; i < entries; ++i)
            for (size_t c = 0; c < 3; ++c) {
                uint32_t v = map[c * entries + i] & 0xFFFF;
                rgb[3 * i + c] = static_cast<uint8_t>(narrow ? v : (v * 255 + 32767) / 65535);
            }
        return true;
    }
};

// The embedded ICC profile's bytes; none when absent or outside the file.
std::vector<uint8_t> iccProfile(const TiffBytes& file, const TiffDirectory& dir) {
    const TiffEntry* entry = dir.find(IccProfile);
    if (!entry || (entry->type != 7 && entry->type != 1)) return {};
    size_t at = entry->count > 4 ? file.u32(entry->at) : entry->at;
    if (!file.has(at, entry->count)) return {};
    return std::vector<uint8_t>(file.data + at, file.data + at + entry->count);
}

} // namespace

bool loadTiff(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits) {
    TiffBytes file{bytes.data(), bytes.size(), bytes.size() >= 2 && bytes[0] == 'M'};
    if (bytes.size() >= 4 && bytes[file.big ? 3 : 2] == 43) {
        error = "BigTIFF pictures are not supported; save the picture as PNG or classic TIFF";
        return false;
    }
    TiffDirectory dir;
    switch (readFirstDirectory(file, dir)) {
    case TiffDirectoryRead::CutShort: return error = "not a readable TIFF picture (the file is cut short)", false;
    case TiffDirectoryRead::Outside:
        return error = "not a readable TIFF picture (its first directory lies outside the file)", false;
    case TiffDirectoryRead::Empty: return error = "not a readable TIFF picture (its first directory is empty)", false;
    case TiffDirectoryRead::Read: break;
    }

    Reading reading{file, dir, limits, error, {}};
    std::vector<uint8_t> samples, palette;
    if (!reading.readLayout() || !reading.readSamples(samples) ||
        (reading.at.colours == Palette && !reading.readPalette(palette)))
        return false;

    const Layout& l = reading.at;
    picture.width = static_cast<int>(l.width);
    picture.height = static_cast<int>(l.height);
    picture.rgb.assign(samples.size() / l.used * 3, 0);
    for (size_t i = 0; i < size_t{l.width} * l.height; ++i) {
        const uint8_t* p = &samples[i * l.used];
        uint8_t* rgb = &picture.rgb[i * 3];
        if (l.colours == Palette) std::memcpy(rgb, &palette[3 * size_t{p[0]}], 3);
        else if (l.colours == Rgb) std::memcpy(rgb, p, 3);
        else rgb[0] = rgb[1] = rgb[2] = l.colours == WhiteIsZero ? static_cast<uint8_t>(255 - p[0]) : p[0];
        if (l.used > l.base && !l.associated) // laid on black
            for (size_t c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>((rgb[c] * unsigned{p[l.base]} + 127) / 255);
    }
    applyIccProfile(iccProfile(file, dir), picture);
    turnUpright(picture, static_cast<int>(l.orientation));
    return true;
}
