#include "decoders/tiff_picture.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include <tiffio.h>

#include "decoders/colour_profile.h"
#include "picture/shrink.h"

namespace {

constexpr char SaveAs[] = "; save the picture as PNG or uncompressed TIFF";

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

// The file's bytes as libtiff reads them, through the calls it is given.
struct Source {
    const std::vector<uint8_t>& bytes;
    uint64_t at = 0;
    std::string error; // libtiff's first complaint since a step began
};

Source& sourceOf(thandle_t handle) { return *static_cast<Source*>(handle); }

tmsize_t readBytes(thandle_t handle, void* into, tmsize_t size) {
    Source& s = sourceOf(handle);
    uint64_t left = s.bytes.size() - std::min<uint64_t>(s.at, s.bytes.size());
    size_t n = static_cast<size_t>(std::min<uint64_t>(left, static_cast<uint64_t>(std::max<tmsize_t>(size, 0))));
    if (n > 0) std::memcpy(into, s.bytes.data() + s.at, n);
    s.at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    Source& s = sourceOf(handle);
    uint64_t from = whence == SEEK_CUR ? s.at : whence == SEEK_END ? s.bytes.size() : 0;
    if (offset > UINT64_MAX - from) return static_cast<toff_t>(-1);
    return s.at = from + offset;
}

int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return sourceOf(handle).bytes.size(); }
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

// libtiff's first error since the last step began is kept, to be said in
// the tool's own message when the step fails (some errors it mends and goes
// on); its warnings (tags it does not know, values it mends) change nothing
// shown. Its messages may start with the name the file was opened by.
constexpr char OpenedAs[] = "picture";
int keepError(TIFF*, void* handle, const char*, const char* format, va_list arguments) {
    std::string& error = static_cast<Source*>(handle)->error;
    if (!error.empty()) return 1;
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    error = text;
    if (error.rfind(std::string(OpenedAs) + ": ", 0) == 0) error.erase(0, std::strlen(OpenedAs) + 2);
    if (error.size() > 1 && error[0] >= 'A' && error[0] <= 'Z' && error[1] >= 'a' && error[1] <= 'z')
        error[0] = static_cast<char>(error[0] - 'A' + 'a');
    return 1;
}
int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct Closer {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// The first image of classic TIFF bytes, or null with `source.error` saying
// why. Strips are kept as the file has them, and their places are read only
// when needed, so that the decode budget counts them before any is read.
std::unique_ptr<TIFF, Closer> openTiff(Source& source) {
    // Errors before a file is open have no handle to go to: they are said by
    // the open's result alone.
    static const bool quiet = (TIFFSetErrorHandler(nullptr), TIFFSetWarningHandler(nullptr), true);
    (void)quiet;
    std::unique_ptr<TIFFOpenOptions, Closer> options(TIFFOpenOptionsAlloc());
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, &source);
    return std::unique_ptr<TIFF, Closer>(TIFFClientOpenExt(OpenedAs, "rmcO", &source, readBytes, writeNothing,
                                                           seekTo, closeNothing, sizeOf, mapNothing, unmapNothing,
                                                           options.get()));
}

struct Layout {
    uint32_t width = 0, height = 0;
    uint16_t samples = 1, bits = 1, colours = PHOTOMETRIC_MINISBLACK, compression = COMPRESSION_NONE;
    uint32_t base = 1;       // colour samples a pixel: 1 or 3
    uint32_t used = 1;       // ... and the alpha sample, if any
    bool associated = false; // alpha already multiplied into the colours
    bool planar = false, tiled = false;
    uint32_t chunkWidth = 0, chunkHeight = 0, across = 1, down = 1;
    uint16_t orientation = ORIENTATION_TOPLEFT;
};

struct Reading {
    TIFF* tiff;
    Source& source;
    const PictureLimits& limits;
    std::string& error;
    Layout at;

    bool fail(const std::string& why) { return error = why, false; }
    bool damaged(const std::string& why) { return fail("the TIFF picture is damaged (" + why + ")"); }
    template <typename T> T field(ttag_t tag) {
        T value{};
        TIFFGetFieldDefaulted(tiff, tag, &value);
        return value;
    }

    bool readKinds() {
        Layout& l = at;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &l.width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &l.height);
        error = pictureSizeProblem(l.width, l.height, limits);
        if (!error.empty()) return false;

        l.compression = field<uint16_t>(TIFFTAG_COMPRESSION);
        if (l.compression != COMPRESSION_NONE && l.compression != COMPRESSION_LZW &&
            l.compression != COMPRESSION_ADOBE_DEFLATE && l.compression != COMPRESSION_DEFLATE &&
            l.compression != COMPRESSION_PACKBITS)
            return fail("TIFF compression " + std::to_string(l.compression) + " (" + compressionName(l.compression) +
                        ") is not supported" + SaveAs);
        l.samples = field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL);
        if (l.samples < 1 || l.samples > 16) return damaged(std::to_string(l.samples) + " samples a pixel");
        if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &l.colours))
            l.colours = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
        if (l.colours > PHOTOMETRIC_PALETTE)
            return fail("TIFF colour kind " + std::to_string(l.colours) + " (" + colourName(l.colours) +
                        ") is not supported; save the picture as PNG or as an RGB, grey or palette TIFF");
        l.base = l.colours == PHOTOMETRIC_RGB ? 3 : 1;
        if (l.samples < l.base) return damaged("an RGB picture with " + std::to_string(l.samples) + " samples a pixel");

        l.bits = field<uint16_t>(TIFFTAG_BITSPERSAMPLE);
        uint16_t format = field<uint16_t>(TIFFTAG_SAMPLEFORMAT);
        if (format == SAMPLEFORMAT_IEEEFP) return fail("TIFF floating-point samples are not supported" + std::string(SaveAs));
        if (format == SAMPLEFORMAT_INT) return fail("TIFF signed samples are not supported" + std::string(SaveAs));
        if (format != SAMPLEFORMAT_UINT && format != SAMPLEFORMAT_VOID) return damaged("sample format " + std::to_string(format));
        bool palette = l.colours == PHOTOMETRIC_PALETTE, rgb = l.colours == PHOTOMETRIC_RGB;
        bool allowed = palette ? l.bits == 1 || l.bits == 2 || l.bits == 4 || l.bits == 8
                       : rgb   ? l.bits == 8 || l.bits == 16
                               : l.bits == 1 || l.bits == 2 || l.bits == 4 || l.bits == 8 || l.bits == 16;
        if (!allowed)
            return fail("TIFF " + std::string(palette ? "palette" : rgb ? "RGB" : "grey") + " pictures of " +
                        std::to_string(l.bits) + " bits a sample are not supported" + SaveAs);

        uint16_t extras = 0;
        uint16_t* extra = nullptr;
        l.used = l.base;
        if (l.samples > l.base && TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extras, &extra) && extras > 0 &&
            (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA)) {
            l.used = l.base + 1;
            l.associated = extra[0] == EXTRASAMPLE_ASSOCALPHA;
        }
        l.planar = field<uint16_t>(TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE && l.samples > 1;

        if (l.compression == COMPRESSION_LZW || l.compression == COMPRESSION_ADOBE_DEFLATE ||
            l.compression == COMPRESSION_DEFLATE) {
            uint16_t predictor = field<uint16_t>(TIFFTAG_PREDICTOR);
            if (predictor == PREDICTOR_FLOATINGPOINT)
                return fail("the TIFF floating-point predictor is not supported" + std::string(SaveAs));
            if (predictor != PREDICTOR_NONE && predictor != PREDICTOR_HORIZONTAL)
                return damaged("predictor " + std::to_string(predictor));
            if (predictor == PREDICTOR_HORIZONTAL && l.bits < 8)
                return fail("the TIFF predictor on " + std::to_string(l.bits) + "-bit samples is not supported" + SaveAs);
        }
        l.orientation = field<uint16_t>(TIFFTAG_ORIENTATION);
        return true;
    }

    bool readChunkShape() {
        Layout& l = at;
        l.tiled = TIFFIsTiled(tiff);
        if (l.tiled) {
            TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &l.chunkWidth);
            TIFFGetField(tiff, TIFFTAG_TILELENGTH, &l.chunkHeight);
            if (l.chunkWidth < 1 || l.chunkHeight < 1 || l.chunkWidth > 65536 || l.chunkHeight > 65536 ||
                int64_t{l.chunkWidth} * l.chunkHeight > std::max<int64_t>(limits.pixels, 1 << 16))
                return damaged("tiles of " + std::to_string(l.chunkWidth) + " by " + std::to_string(l.chunkHeight));
            l.across = (l.width + l.chunkWidth - 1) / l.chunkWidth;
        } else {
            uint32_t rows = field<uint32_t>(TIFFTAG_ROWSPERSTRIP);
            if (rows < 1) return damaged("strips of no rows");
            l.chunkWidth = l.width;
            l.chunkHeight = std::min(rows, l.height);
        }
        l.down = (l.height + l.chunkHeight - 1) / l.chunkHeight;
        return true;
    }

    // Chunk k, decoded by libtiff: its rows of samples, 16-bit ones in this
    // machine's byte order.
    bool readChunk(uint32_t k, std::vector<uint8_t>& chunk) {
        std::string name = (at.tiled ? "tile " : "strip ") + std::to_string(k + 1);
        int unread = 0;
        uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, k, &unread);
        uint64_t count = unread ? 0 : TIFFGetStrileByteCountWithErr(tiff, k, &unread);
        if (unread || count == 0)
            return damaged(std::string("its ") + (at.tiled ? "tile" : "strip") + " offsets cannot be read");
        if (offset >= source.bytes.size()) return damaged(name + " lies outside the file");
        source.error.clear();
        tmsize_t size = static_cast<tmsize_t>(chunk.size());
        tmsize_t made = at.tiled ? TIFFReadEncodedTile(tiff, k, chunk.data(), size)
                                 : TIFFReadEncodedStrip(tiff, k, chunk.data(), size);
        if (made == size) return true;
        if (made >= 0 || count > source.bytes.size() - offset || at.compression == COMPRESSION_NONE)
            return damaged(name + " is cut short");
        const char* codec = at.compression == COMPRESSION_LZW ? "LZW" : at.compression == COMPRESSION_PACKBITS ? "PackBits" : "Deflate";
        return damaged(name + " holds " + codec + " data that is damaged or cut short");
    }

    // The picture's rows, top to bottom, into `shrinker` (started here for
    // `goal`), each in 8-bit RGB, with the alpha the reducer lays on black
    // where it is not yet multiplied in: a strip or a row of tiles is
    // decoded at a time into a band of `used` bytes a pixel (colours and
    // alpha scaled to 8 bits, palette indexes as they are), every plane of a
    // planar picture for the same rows, and the band's rows fed before the
    // next is read. Only the band and the reduced picture are held.
    bool readRows(const std::vector<uint8_t>& palette, const ShrinkGoal& goal, RowShrinker& shrinker, Picture& picture) {
        const Layout& l = at;
        uint32_t planes = l.planar ? l.samples : 1;
        uint64_t perPlane = uint64_t{l.across} * l.down, chunks = perPlane * planes;
        // Every chunk costs a decoder's start-up besides its bytes: a picture
        // of millions of one-pixel tiles would take minutes within the limits.
        constexpr int64_t ChunkCost = 1024;
        int64_t fileSize = static_cast<int64_t>(source.bytes.size());
        DecodeBudget budget{8 * (int64_t{l.width} * l.height * l.used) + 4 * fileSize + (1 << 20)};
        if (!budget.spend(static_cast<int64_t>(std::min<uint64_t>(chunks, INT64_MAX / ChunkCost)) * ChunkCost))
            return fail(TakesTooLong);
        uint32_t stride = l.planar ? 1 : l.samples;
        uint64_t rowBytes = (uint64_t{l.chunkWidth} * stride * l.bits + 7) / 8;
        // As much as the largest picture accepted in 16-bit RGBA takes.
        if (rowBytes * l.chunkHeight > static_cast<uint64_t>(limits.pixels) * 8 + 65536)
            return fail(std::string("the TIFF picture's ") + (l.tiled ? "tiles" : "strips") + " are too large");

        startShrinking(shrinker, static_cast<int>(l.width), static_cast<int>(l.height), l.orientation, goal, picture);
        std::vector<uint8_t> band(size_t{l.width} * std::min(l.chunkHeight, l.height) * l.used), chunk;
        int channels = l.used > l.base && !l.associated ? 4 : 3;
        std::vector<uint8_t> row(size_t{l.width} * size_t(channels));
        for (uint32_t down = 0; down < l.down; ++down) {
            uint32_t y0 = down * l.chunkHeight, bandRows = std::min(l.chunkHeight, l.height - y0);
            std::fill(band.begin(), band.end(), 0);
            for (uint32_t plane = 0; plane < std::min(planes, l.used); ++plane) // later planes are not shown
                for (uint32_t across = 0; across < l.across; ++across)
                    if (!readIntoBand(static_cast<uint32_t>(plane * perPlane + down * l.across + across), plane,
                                      across * l.chunkWidth, bandRows, rowBytes, budget, chunk, band))
                        return false;
            for (uint32_t r = 0; r < bandRows; ++r) {
                colourRow(&band[size_t{r} * l.width * l.used], palette, row.data(), channels);
                shrinkRow(shrinker, row.data(), channels);
            }
        }
        return true;
    }

    // Chunk k's samples, of `plane` (or all, chunky) at column x0, into the
    // band's first `bandRows` rows.
    bool readIntoBand(uint32_t k, uint32_t plane, uint32_t x0, uint32_t bandRows, uint64_t rowBytes,
                      DecodeBudget& budget, std::vector<uint8_t>& chunk, std::vector<uint8_t>& band) {
        const Layout& l = at;
        uint32_t rows = l.tiled ? l.chunkHeight : bandRows;
        chunk.assign(static_cast<size_t>(rowBytes * rows), 0);
        uint64_t count = TIFFGetStrileByteCount(tiff, k);
        if (!budget.spend(static_cast<int64_t>(std::min<uint64_t>(count, source.bytes.size())))) return fail(TakesTooLong);
        if (!readChunk(k, chunk)) return false;
        uint32_t stride = l.planar ? 1 : l.samples, most = (1u << l.bits) - 1;
        uint32_t shown = std::min(l.chunkWidth, l.width - x0);
        bool palette = l.colours == PHOTOMETRIC_PALETTE;
        for (uint32_t r = 0; r < bandRows; ++r) {
            const uint8_t* row = chunk.data() + r * rowBytes;
            for (uint32_t c = 0; c < shown; ++c) {
                uint8_t* out = &band[(size_t{r} * l.width + x0 + c) * l.used];
                for (uint32_t s = 0; s < stride; ++s) {
                    uint32_t sample = l.planar ? plane : s;
                    if (sample >= l.used) continue;
                    uint32_t v = sampleAt(row, size_t{c} * stride + s);
                    out[sample] = palette && sample == 0 ? static_cast<uint8_t>(v)
                                  : l.bits == 16         ? static_cast<uint8_t>((v * 255 + 32767) / 65535)
                                                         : static_cast<uint8_t>(v * 255 / most);
                }
            }
        }
        return true;
    }

    // A band row's samples as RGB, and as RGBA (`channels` 4) with the
    // alpha that is not yet multiplied in.
    void colourRow(const uint8_t* samples, const std::vector<uint8_t>& palette, uint8_t* out, int channels) const {
        const Layout& l = at;
        for (size_t i = 0; i < l.width; ++i, out += channels) {
            const uint8_t* p = &samples[i * l.used];
            if (l.colours == PHOTOMETRIC_PALETTE) std::memcpy(out, &palette[3 * size_t{p[0]}], 3);
            else if (l.colours == PHOTOMETRIC_RGB) std::memcpy(out, p, 3);
            else out[0] = out[1] = out[2] = l.colours == PHOTOMETRIC_MINISWHITE ? static_cast<uint8_t>(255 - p[0]) : p[0];
            if (channels == 4) out[3] = p[l.base];
        }
    }

    uint32_t sampleAt(const uint8_t* row, size_t index) const {
        if (at.bits == 8) return row[index];
        if (at.bits == 16) {
            uint16_t v;
            std::memcpy(&v, row + 2 * index, 2);
            return v;
        }
        size_t bit = index * at.bits;
        return (row[bit >> 3] >> (8 - at.bits - (bit & 7))) & ((1u << at.bits) - 1);
    }

    // The palette as 8-bit red, green, blue; 1 << bits entries, black where
    // the file has none.
    bool readPalette(std::vector<uint8_t>& rgb) {
        size_t entries = size_t{1} << at.bits;
        rgb.assign(3 * entries, 0);
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            return damaged("a palette picture without a palette");
        const uint16_t* map[3] = {red, green, blue};
        // Some writers put 8-bit values in the 16-bit fields.
        bool narrow = true;
        for (const uint16_t* channel : map) narrow = narrow && std::all_of(channel, channel + entries, [](uint16_t v) { return v < 256; });
        for (size_t i = 0; i < entries; ++i)
            for (size_t c = 0; c < 3; ++c) {
                uint32_t v = map[c][i];
                rgb[3 * i + c] = static_cast<uint8_t>(narrow ? v : (v * 255 + 32767) / 65535);
            }
        return true;
    }

    // The embedded ICC profile's bytes; none when absent.
    std::vector<uint8_t> iccProfile() {
        uint32_t size = 0;
        const uint8_t* profile = nullptr;
        if (!TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &size, &profile) || !profile) return {};
        return std::vector<uint8_t>(profile, profile + size);
    }
};

} // namespace

bool loadTiff(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
             const ShrinkGoal& goal) {
    bool big = bytes.size() >= 2 && bytes[0] == 'M';
    if (bytes.size() >= 4 && bytes[big ? 3 : 2] == 43) {
        error = "BigTIFF pictures are not supported; save the picture as PNG or classic TIFF";
        return false;
    }
    Source source{bytes, 0, {}};
    std::unique_ptr<TIFF, Closer> tiff = openTiff(source);
    if (!tiff) {
        error = "not a readable TIFF picture (" + (source.error.empty() ? "libtiff cannot open it" : source.error) + ")";
        return false;
    }

    Reading reading{tiff.get(), source, limits, error, {}};
    if (!reading.readKinds() || !reading.readChunkShape()) return false;
    // A palette picture without its palette is refused, but a damaged strip
    // or tile is told first.
    std::vector<uint8_t> palette;
    bool paletteRead = reading.at.colours != PHOTOMETRIC_PALETTE || reading.readPalette(palette);
    std::string noPalette = std::move(error);
    error.clear();
    RowShrinker shrinker;
    if (!reading.readRows(palette, goal, shrinker, picture) || !paletteRead) {
        if (error.empty()) error = noPalette;
        picture = Picture{};
        return false;
    }
    applyIccProfile(reading.iccProfile(), picture);
    turnUpright(picture, reading.at.orientation);
    return true;
}
