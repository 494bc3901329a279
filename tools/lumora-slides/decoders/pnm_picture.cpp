/*
 * Turns a PNM file held in memory into 8-bit samples. loadPnm checks the kind, then a Scanner set
 * just past the two magic bytes takes the width, the height and, unless bilevel, the maximum
 * sample. Plain samples go on through the same Scanner as text; binary ones are read by row from
 * where it stopped. Both ways fill one buffer, and the picture is touched only once every sample
 * has passed.
 */
#include "decoders/pnm_picture.h"

#include "picture/picture_kinds.h"

namespace {

bool isSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Reads the file from `at`, every read checked against its end.
struct Scanner {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;

    // Whitespace and comments (from "#" to the end of the line).
    void skipSpace() {
        while (at < bytes.size()) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
            } else if (isSpace(bytes[at])) {
                ++at;
            } else {
                return;
            }
        }
    }
    // A decimal number after optional whitespace; `digits` of it at most
    // (the plain bilevel format writes its samples as single digits, maybe
    // without spaces). False when none, or above `most`.
    bool number(uint32_t most, uint32_t& out, size_t digits = 10) {
        skipSpace();
        if (at >= bytes.size() || !isDigit(bytes[at])) return false;
        uint64_t value = 0;
        for (size_t n = 0; n < digits && at < bytes.size() && isDigit(bytes[at]); ++n, ++at) {
            value = value * 10 + (bytes[at] - '0');
            // Checked at each digit, so the value stays far below what 64 bits hold however many
            // digits follow; on failure `out` keeps its old value.
            if (value > most) return false;
        }
        out = static_cast<uint32_t>(value);
        return true;
    }
};

} // namespace

bool loadPnm(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits) {
    auto fail = [&](const std::string& why) { return error = why, false; };
    if (pictureKindOf(bytes) != PictureKind::Pnm) return fail("not a readable PNM picture");
    // 1 to 3 are plain and 4 to 6 binary; 1 and 4 are bilevel, 3 and 6 have three channels.
    int kind = bytes[1] - '0';
    bool plain = kind <= 3, bilevel = kind == 1 || kind == 4;
    size_t channels = kind == 3 || kind == 6 ? 3 : 1;
    Scanner scan{bytes, 2};
    uint32_t width = 0, height = 0, maxval = 1;
    if (!scan.number(UINT32_MAX, width) || !scan.number(UINT32_MAX, height))
        return fail("not a readable PNM picture (its size cannot be read)");
    error = pictureSizeProblem(width, height, limits);
    if (!error.empty()) return false;
    // A bilevel header has no maximum; it stays 1, which also bounds the plain samples to 0 or 1.
    if (!bilevel && (!scan.number(65535, maxval) || maxval == 0))
        return fail("not a readable PNM picture (its maximum sample must be 1 to 65535)");
    size_t samples = size_t{width} * height * channels;
    std::vector<uint8_t> pixels(samples);
    // Samples on the 0..255 scale; bilevel 1 is black.
    auto scaled = [&](uint32_t v) {
        // Half the maximum is added to round to nearest: 1 of 2 gives (255 + 1) / 2 = 128. Even
        // 65535 * 255 fits in 32 bits.
        return bilevel ? static_cast<uint8_t>(v ? 0 : 255) : static_cast<uint8_t>((v * 255 + maxval / 2) / maxval);
    };
    if (plain) {
        // At least one byte a sample, so a tiny file claiming many is refused
        // before anything is decoded.
        if (bytes.size() - scan.at < samples) return fail("the PNM picture is damaged (it is cut short)");
        for (size_t i = 0; i < samples; ++i) {
            uint32_t v = 0;
            // Skipped here first, so that a file ending early is told apart from a bad sample.
            scan.skipSpace();
            if (scan.at >= bytes.size()) return fail("the PNM picture is damaged (it is cut short)");
            // One digit at a time when bilevel: "0110" is four samples.
            if (!scan.number(maxval, v, bilevel ? 1 : 10))
                return fail("the PNM picture is damaged (sample " + std::to_string(i + 1) + " is not a number from 0 to " +
                            std::to_string(maxval) + ")");
            pixels[i] = scaled(v);
        }
    } else {
        if (scan.at >= bytes.size() || !isSpace(bytes[scan.at]))
            return fail("not a readable PNM picture (its header does not end in a space)");
        ++scan.at; // the one whitespace byte before the samples
        // Bilevel rows are padded to whole bytes: 10 pixels take 2.
        size_t rowBytes = bilevel ? (size_t{width} + 7) / 8 : size_t{width} * channels * (maxval > 255 ? 2 : 1);
        // Dividing avoids a product that could overflow, and needs a height above 0: 100 bytes
        // over 30 rows leave 3 a row, too few for 4. Bytes after the last row are ignored.
        if ((bytes.size() - scan.at) / height < rowBytes) return fail("the PNM picture is damaged (it is cut short)");
        const uint8_t* data = bytes.data() + scan.at;
        for (size_t y = 0; y < height; ++y) {
            const uint8_t* row = data + y * rowBytes;
            for (size_t i = 0; i < size_t{width} * channels; ++i) {
                // The leftmost pixel is the top bit, so pixel 9 is bit 6 of byte 1; two-byte
                // samples have the high byte first.
                uint32_t v = bilevel ? (row[i / 8] >> (7 - i % 8)) & 1u
                             : maxval > 255 ? uint32_t{row[2 * i]} << 8 | row[2 * i + 1]
                                            : row[i];
                // Without this, 200 of 100 would scale to 510 and wrap to 254.
                if (v > maxval)
                    return fail("the PNM picture is damaged (a sample of " + std::to_string(v) + " is above its maximum of " +
                                std::to_string(maxval) + ")");
                pixels[y * width * channels + i] = scaled(v);
            }
        }
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    layOnBlack(pixels.data(), static_cast<int>(channels), picture);
    return true;
}
