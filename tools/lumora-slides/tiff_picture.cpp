/*
 * Decodes a TIFF picture held in memory: libtiff is given callbacks that read and seek in the byte
 * vector as if it were a file. The callbacks share one Memory, which holds the read position and
 * the first error text. loadTiff checks the declared size before it makes room for the pixels,
 * lets libtiff turn them into 32-bit RGBA, and keeps the three colours.
 */
#include "tiff_picture.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <tiffio.h>

namespace {

struct Memory {
    // Borrowed, not copied: the vector and this Memory must outlive the open TIFF handle.
    const std::vector<uint8_t>& bytes;
    toff_t at = 0;
    std::string error; // libtiff's first complaint
};

Memory& memoryOf(thandle_t handle) { return *static_cast<Memory*>(handle); }

tmsize_t readMemory(thandle_t handle, void* buffer, tmsize_t size) {
    Memory& m = memoryOf(handle);
    // A seek may have left the position past the end; without this test the subtraction below
    // would wrap round.
    if (size < 0 || m.at >= m.bytes.size()) return 0;
    size_t count = std::min<size_t>(static_cast<size_t>(size), m.bytes.size() - static_cast<size_t>(m.at));
    std::memcpy(buffer, m.bytes.data() + m.at, count);
    m.at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
    Memory& m = memoryOf(handle);
    toff_t base = whence == SEEK_CUR ? m.at : whence == SEEK_END ? m.bytes.size() : 0;
    // Both numbers are unsigned, so a sum that would wrap is refused before it is made.
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    m.at = base + offset; // reads past the end find nothing
    return m.at;
}

int closeNothing(thandle_t) { return 0; }
toff_t memorySize(thandle_t handle) { return memoryOf(handle).bytes.size(); }
// 0 means the file cannot be mapped, which leaves libtiff to read through readMemory.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

int keepError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    Memory& m = *static_cast<Memory*>(user);
    // Later errors are often consequences of the first, so only that one is kept, cut to 255
    // characters.
    if (m.error.empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, arguments);
        m.error = text;
        if (m.error.rfind("picture: ", 0) == 0) m.error.erase(0, 9); // the name given to TIFFClientOpen
        for (char& c : m.error) c = c >= 32 && c <= 126 ? c : '?';
    }
    // Non-zero tells libtiff the error is dealt with, so its global handler stays quiet.
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

} // namespace

bool isTiff(const std::vector<uint8_t>& bytes) {
    // "II" is little-endian and "MM" big-endian; '*' (42) marks classic TIFF and '+' (43) BigTIFF.
    // The signatures hold zero bytes, hence memcmp.
    return bytes.size() >= 4 && (std::memcmp(bytes.data(), "II*\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0*", 4) == 0 ||
                                 std::memcmp(bytes.data(), "II+\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0+", 4) == 0);
}

bool loadTiff(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits) {
    Memory memory{bytes, 0, ""};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, nullptr);
    // Caps a single allocation at four bytes for each allowed pixel plus 1 MiB.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(limits.pixels * 4 + (1 << 20)));
    // In the mode, "r" is for reading and "m" turns memory mapping off.
    TIFF* tiff = TIFFClientOpenExt("picture", "rm", &memory, readMemory, writeNothing, seekMemory, closeNothing,
                                   memorySize, mapNothing, unmapNothing, options);
    TIFFOpenOptionsFree(options);
    auto fail = [&](const std::string& why) {
        // `why` may be `error` itself, as after the size check; the new text is complete before it
        // is assigned.
        error = why + (memory.error.empty() ? "" : " (" + memory.error + ")");
        if (tiff) TIFFClose(tiff);
        return false;
    };
    if (!tiff) return fail("not a readable TIFF picture");
    // A tag the file lacks leaves its zero here.
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    error = pictureSizeProblem(width, height, limits);
    if (!error.empty()) return fail(error);
    char why[1024] = "";
    if (!TIFFRGBAImageOK(tiff, why)) return fail(std::string("the TIFF picture cannot be shown: ") + why);
    std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
    // The final 1 makes libtiff stop at the first error, so a picture decoded in part is refused.
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1))
        return fail("the TIFF picture is damaged");
    TIFFClose(tiff);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(raster.size() * 3);
    for (size_t i = 0; i < raster.size(); ++i) { // libtiff weights the colours by alpha: laid on black already
        picture.rgb[3 * i] = static_cast<uint8_t>(TIFFGetR(raster[i]));
        picture.rgb[3 * i + 1] = static_cast<uint8_t>(TIFFGetG(raster[i]));
        picture.rgb[3 * i + 2] = static_cast<uint8_t>(TIFFGetB(raster[i]));
    }
    return true;
}
