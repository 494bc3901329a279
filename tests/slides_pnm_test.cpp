// PNM pictures as lumora-slides reads them: each of the six kinds, binary and
// plain, samples of up to 16 bits, and damaged files refused with the reason.
#include <gtest/gtest.h>

#include <string>

#include "decoders/decode_picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The string built from a literal ends at its first zero byte, so headers and plain samples go
// through here, while binary samples, which may be zero, are appended as Bytes.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The left side is taken by value, so appending changes only the copy and the caller's bytes stay
// as they were.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Samples are expected scaled to 0 to 255 and rounded to nearest: 5 of 15 gives 85, and the bytes
// 01 F4, high byte first, are 500 of 1000, or 127.5, which gives 128. Grey repeats in all three
// channels. In the bilevel kinds 1 is black and 0 white, so the unspaced digits 011 are one white
// pixel and two black.
TEST(SlidesPnm, EveryKind) {
    const struct {
        const char* what;
        Bytes file;
        // The height has no field of its own: with the width fixed, the length of rgb settles it.
        int width;
        std::vector<uint8_t> rgb; // every pixel's red, green, blue
    } cases[] = {
        {"plain bilevel", bytesOf("P1\n# a comment\n3 2\n1 0 1\n0 1 0\n"), 3, {0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"plain bilevel without spaces", bytesOf("P1 3 1 011"), 3, {255, 255, 255, 0, 0, 0, 0, 0, 0}},
        {"binary bilevel, rows padded to bytes (the padding ignored)", bytesOf("P4\n9 2\n") + Bytes{0x80, 0x80, 0x00, 0x7F}, 9,
         [] { std::vector<uint8_t> p(54, 255);
              // In the first row 0x80 0x80 sets the top bit of each byte, pixels 0 and 8. The
              // second row's 0x7F sets only the seven bits past its ninth pixel, so that row stays
              // white.
              for (int i : {0, 8}) p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = 0;
              return p; }()},
        {"plain grey of maximum 15", bytesOf("P2 2 1 15\n15 5"), 2, {255, 255, 255, 85, 85, 85}},
        {"binary grey", bytesOf("P5 2 1 255\n") + Bytes{7, 200}, 2, {7, 7, 7, 200, 200, 200}},
        {"binary grey of 16 bits", bytesOf("P5 2 1 65535\n") + Bytes{0xFF, 0xFF, 0x80, 0x00}, 2, {255, 255, 255, 128, 128, 128}},
        {"binary grey of maximum 1000", bytesOf("P5 1 1 1000\n") + Bytes{0x01, 0xF4}, 1, {128, 128, 128}},
        {"plain colour", bytesOf("P3\n2 1\n#max\n255\n255 0 0  0 128 255\n"), 2, {255, 0, 0, 0, 128, 255}},
        {"plain colour of 16 bits", bytesOf("P3 1 1 65535 65535 0 32768"), 1, {255, 0, 128}},
        {"binary colour", bytesOf("P6 1 2 255\n") + Bytes{1, 2, 3, 250, 251, 252}, 1, {1, 2, 3, 250, 251, 252}},
        {"binary colour of maximum 3, a comment in the size", bytesOf("P6 1#c\n 1 3\n") + Bytes{3, 0, 1}, 1, {255, 0, 85}},
        {"binary colour of 16 bits", bytesOf("P6 1 1 65535\t") + Bytes{0x12, 0x34, 0xFF, 0xFF, 0, 0}, 1, {18, 255, 0}},
    };
    for (const auto& c : cases) {
        Picture picture;
        std::string error;
        // A failed decode ends the test here, since the picture would hold nothing worth
        // comparing.
        ASSERT_TRUE(decodePicture(c.file, false, picture, error)) << c.what << ": " << error;
        EXPECT_EQ(picture.width, c.width) << c.what;
        EXPECT_EQ(picture.rgb, c.rgb) << c.what;
    }
}

// The binary files cut short lack exactly one byte: 11 of 12, 3 of 4, and 3 of the 4 that two
// padded rows of 9 bits take. The huge picture has no samples either, yet its size must be the
// reason given. Plain samples are numbered from 1 in the messages, so the 10 after the 3 is sample
// 2.
TEST(SlidesPnm, DamagedRefusedWithTheReason) {
    const struct {
        const char* what;
        Bytes file;
        const char* error; // the start of the message
    } cases[] = {
        {"no size", bytesOf("P6\n# nothing\n"), "not a readable PNM picture (its size cannot be read)"},
        {"a word for the size", bytesOf("P2 two 2 255\n"), "not a readable PNM picture (its size cannot be read)"},
        {"huge", bytesOf("P6 20000 20000 255\n"), "the picture is too large: 20000 by 20000 pixels"},
        {"no pixels", bytesOf("P5 0 5 255\n"), "the picture has no pixels"},
        {"maximum 0", bytesOf("P5 1 1 0\n") + Bytes{0}, "not a readable PNM picture (its maximum sample must be 1 to 65535)"},
        {"maximum too large", bytesOf("P5 1 1 65536\n") + Bytes{0, 0}, "not a readable PNM picture (its maximum sample must be 1 to 65535)"},
        {"binary cut short", bytesOf("P6 2 2 255\n") + Bytes(11, 0), "the PNM picture is damaged (it is cut short)"},
        {"16-bit cut short", bytesOf("P5 2 1 65535\n") + Bytes(3, 0), "the PNM picture is damaged (it is cut short)"},
        {"bilevel cut short", bytesOf("P4 9 2\n") + Bytes(3, 0), "the PNM picture is damaged (it is cut short)"},
        {"header run into the samples", bytesOf("P5 1 1 255"), "not a readable PNM picture (its header does not end in a space)"},
        {"binary sample above the maximum", bytesOf("P5 1 1 100\n") + Bytes{101}, "the PNM picture is damaged (a sample of 101 is above its maximum of 100)"},
        {"plain cut short", bytesOf("P3 2 1 255 1 2 3 4 5"), "the PNM picture is damaged (it is cut short)"},
        {"plain sample above the maximum", bytesOf("P2 2 1 9 3 10 "), "the PNM picture is damaged (sample 2 is not a number from 0 to 9)"},
        {"plain bilevel 2", bytesOf("P1 2 1 0 2"), "the PNM picture is damaged (sample 2 is not a number from 0 to 1)"},
        {"plain word", bytesOf("P2 2 1 9 3 x "), "the PNM picture is damaged (sample 2 is not a number from 0 to 9)"},
        {"plain claiming many", bytesOf("P3 4000 4000 255\n1 2 3\n"), "the PNM picture is damaged (it is cut short)"},
    };
    for (const auto& c : cases) {
        Picture picture;
        std::string error;
        EXPECT_FALSE(decodePicture(c.file, false, picture, error)) << c.what;
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // just when the message begins with the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

// Cut anywhere, a file is refused with a reason or read, never read outside
// its bytes (the sanitizer build watches).
TEST(SlidesPnm, CutAnywhere) {
    // The binary files hold exactly the samples their headers call for: 24 bytes for four pixels
    // of three 16-bit samples, and 4 for two rows of 10 bits.
    for (const Bytes& whole : {bytesOf("P3\n# c\n2 2\n65535\n1 2 3 4 5 6 7 8 9 10 11 12\n"),
                               bytesOf("P6 2 2 65535\n") + Bytes(24, 0x33), bytesOf("P4 10 2\n") + Bytes(4, 0xAA),
                               bytesOf("P1 3 3 010101010")}) {
        // Both ends count: the empty file and the whole one are tried too.
        for (size_t size = 0; size <= whole.size(); ++size) {
            Picture picture;
            std::string error;
            // Each cut is copied into a vector of its own, so a read past the cut leaves the
            // allocation instead of landing in the rest of the whole file. Either outcome is
            // accepted, because a plain file cut inside its last number, 12 becoming 1, still has
            // all twelve samples.
            if (decodePicture(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)), false, picture, error))
                EXPECT_EQ(picture.rgb.size(), static_cast<size_t>(picture.width * picture.height * 3));
            else
                EXPECT_FALSE(error.empty()) << size;
        }
    }
}

} // namespace
