// lumora-slides make and export: what lands in the slide file, how pictures
// are read and fitted, and that export then make gives the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include <sys/stat.h>

#include <avif/avif.h>
#include <stb/stb_image_write.h>
#include <turbojpeg.h>
#include <webp/encode.h>

#include "data/quiz_format.h"
#include "decoders/decode_picture.h"
#include "picture/picture.h"
#include "pipeline/quantise.h"
#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/tiff_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A picture of `channels` channels, each pixel from `colour(x, y, out)`.
Bytes pixels(int w, int h, int channels, const std::function<void(int, int, uint8_t*)>& colour) {
    // The product is taken in int before the cast, so w * h * channels must stay within int. Rows
    // lie one after the other with no padding; the encoders below are told the same stride, w *
    // channels.
    Bytes out(static_cast<size_t>(w * h * channels));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) colour(x, y, &out[static_cast<size_t>((y * w + x) * channels)]);
    return out;
}

Bytes png(int w, int h, int channels, const Bytes& data) {
    Bytes out;
    // The encoder hands its output to `collect`, with `&out` as the context, so the PNG is built
    // in memory and a test can cut or patch the bytes before writing them.
    stbi_write_png_to_func(collect, &out, w, h, channels, data.data(), w * channels);
    return out;
}

// A GIF of four colours; each pair of pixels follows a clear code, so the
// codes stay 3 bits wide and no compression is needed.
// Interlaced, the rows are stored in four passes; `transparent` names the
// index that shows nothing.
Bytes gif(int w, int h, Bytes indices, const uint8_t palette[12], bool interlaced = false, int transparent = -1) {
    // Sizes go low byte first, as GIF stores them. 0x91 says that a global colour table follows
    // and that its size field is 1, which means 2^(1+1) = 4 entries: the 12 palette bytes inserted
    // next. A palette of another length would shift all that comes after it.
    Bytes out = {'G', 'I', 'F', '8', '9', 'a', uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0x91, 0, 0};
    out.insert(out.end(), palette, palette + 12);
    // The graphic control extension has to stand before the image it applies to. Its flag byte 1
    // switches transparency on, and the index follows two bytes of delay.
    if (transparent >= 0) out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(transparent), 0});
    // The last byte, 2, is the minimum code size. It fixes the codes used below: 0 to 3 are
    // colours, 4 is clear, 5 is end, and the first code width is 3 bits.
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), uint8_t(interlaced ? 0x40 : 0), 2});
    if (interlaced) {
        Bytes stored;
        // Each pair is the first row and the step of one pass. With 20 rows the stored order is 0,
        // 8, 16, then 4, 12, then 2, 6, 10, 14, 18, then the odd rows. A decoder that ignores the
        // interlace flag would show the rows in this order.
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < h; y += step)
                stored.insert(stored.end(), indices.begin() + y * w, indices.begin() + (y + 1) * w);
        indices = stored;
    }
    Bytes data;
    unsigned bits = 0, count = 0;
    auto code = [&](unsigned c) {
        // Codes are packed from the lowest bit up. At most 7 bits are left over from the call
        // before, so 3 more make at most 10 and one byte at most leaves per call.
        bits |= c << count, count += 3;
        for (; count >= 8; count -= 8, bits >>= 8) data.push_back(static_cast<uint8_t>(bits));
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        // A decoder adds a table entry for the second code after a clear, number 6, and would go
        // to 4 bits once the table reached 8 entries. Clearing before each second pixel stops it
        // short of that. The indices must be 0 to 3, since 4 and 5 are taken.
        if (i % 2 == 0) code(4);
        code(indices[i]);
    }
    code(5);
    // The end code seldom finishes on a byte boundary; without this flush its last bits would be
    // lost.
    if (count) data.push_back(static_cast<uint8_t>(bits));
    // GIF data travels in sub-blocks of at most 255 bytes, each led by its size. A 120 by 80
    // picture takes 4800 clears, 9600 pixels and one end code: 14401 codes of 3 bits, or 5401
    // bytes, which make 21 full blocks and one of 46.
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t size = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(size));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + size));
    }
    // The zero is an empty sub-block, which ends the image data; 0x3B is the trailer that ends the
    // file.
    out.insert(out.end(), {0, 0x3B});
    return out;
}

// Noise over smooth gradients: far more than 240 colours.
Bytes photo(int w, int h) {
    return pixels(w, h, 3, [](int x, int y, uint8_t* p) {
        // The noise is 0 to 16 and depends only on x and y, so two calls with the same size give
        // the same picture. Tests rely on this when they compare a slide with a fresh copy or
        // encode the same picture twice.
        unsigned noise = (static_cast<unsigned>(x) * 7919u + static_cast<unsigned>(y) * 104729u) % 17u;
        // The ramps span 0 to 255 over 400 columns and 300 rows. A smaller picture gets only the
        // dark start of them; in a wider one, such as 1200 columns, the cast wraps and the ramp
        // starts again after about 400.
        p[0] = static_cast<uint8_t>((x * 255) / 399), p[1] = static_cast<uint8_t>((y * 255) / 299);
        p[2] = static_cast<uint8_t>(128 + noise * 5);
    });
}

std::string manifestFor(const std::vector<std::string>& pictures, int infoLines = 6) {
    std::string text = "title Test of Pictures\n";
    for (size_t i = 0; i < 20; ++i) {
        // Fewer than 20 pictures are used in turn: with two, slides 1, 3, 5 and so on show the
        // first. The list must not be empty, or the remainder divides by zero.
        text += "\nslide " + pictures[i % pictures.size()] + "\nname Slide " + std::to_string(i + 1) + "\n";
        for (int k = 0; k < infoLines; ++k) text += "info Fact " + std::to_string(k + 1) + " of " + std::to_string(i + 1) + "\n";
    }
    return text;
}

// The manifest and QUIZ.LUM have the same names on each call, so a second call in one folder
// replaces the first one's manifest. After a failed run an earlier QUIZ.LUM may still be there, so
// callers check the status before they read the file.
RunResult makeQuiz(const std::string& dir, const std::string& manifest, const std::vector<std::string>& options = {}) {
    writeFile(dir + "/manifest.txt", Bytes(manifest.begin(), manifest.end()));
    std::vector<std::string> arguments = {"make", "manifest.txt", "-o", "QUIZ.LUM"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return tool(arguments, dir);
}

// The colour of slide pixel (x, y) on the 0..255 scale.
std::array<int, 3> slideColour(const Bytes& file, size_t slide, int x, int y) {
    const uint8_t* record = file.data() + recordOffset(slide);
    // A slide's record starts with its palette, three bytes an entry, and its pixels are one byte
    // each in rows of 160. The colour is therefore two lookups: the pixel gives the index, and 3 *
    // index is where its red stands.
    uint8_t index = record[SlideImageOffset + static_cast<size_t>(y * 160 + x)];
    // The palette holds components of 0 to 63. Widening them to 0 to 255 lets tests compare with
    // the source picture, though neighbouring values are then about 4 apart, which is why even
    // flat colours are compared with a tolerance.
    return {expandComponent(record[3 * index], 6), expandComponent(record[3 * index + 1], 6),
            expandComponent(record[3 * index + 2], 6)};
}

void expectNear(const std::array<int, 3>& got, const std::array<int, 3>& want, int tolerance, const std::string& what) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << what << " component " << k;
}

// Everything a slide file made by the tool holds, whatever the pictures.
void expectWellFormed(const Bytes& file) {
    // This has to come first, as the loops below index by fixed offsets without checking. A failed
    // ASSERT leaves only this helper: the calling test goes on.
    ASSERT_EQ(file.size(), SlideFileBytes);
    for (size_t i = 0; i < SlideCount; ++i) {
        const uint8_t* record = file.data() + recordOffset(i);
        // The first 48 bytes are palette entries 0 to 15, which must stay black. Together with the
        // pixel check below, which wants each index to be 16 or more, this shows that a slide
        // neither sets nor uses those entries.
        for (size_t c = 0; c < 48; ++c) ASSERT_EQ(record[c], 0) << "slide " << i << " entry " << c / 3;
        for (size_t c = 48; c < PaletteBytes; ++c) ASSERT_LE(record[c], 63);
        for (size_t p = 0; p < 16000; ++p) ASSERT_GE(record[SlideImageOffset + p], 16);
        // Comparing the whole 32 bytes, not just up to the first zero, also catches bytes left
        // over behind a short name.
        std::string name = "Slide " + std::to_string(i + 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + SlideNameOffset), 32), name + std::string(32 - name.size(), '\0'));
    }
    std::string title = "Test of Pictures";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 5), 30), title + std::string(30 - title.size(), '\0'));
}

TEST(SlidesMake, ExportThenMakeGivesTheSameFiles) {
    std::string dir = scratchDirectory("SlidesRoundTrip");
    writeFile(dir + "/photo.png", png(400, 300, 3, photo(400, 300)));
    // Ten steps across and ten down give 100 colours, few enough for the palette to hold each one.
    // That is what allows the exact comparison at the end of this test.
    Bytes few = pixels(160, 100, 3, [](int x, int y, uint8_t* p) { p[0] = static_cast<uint8_t>(x / 16 * 25), p[1] = static_cast<uint8_t>(y / 10 * 25), p[2] = 7; });
    writeFile(dir + "/exact.png", png(160, 100, 3, few));
    Bytes jpeg;
    stbi_write_jpg_to_func(collect, &jpeg, 300, 200, 3, photo(300, 200).data(), 90);
    writeFile(dir + "/photo.jpg", jpeg);
    stbi_write_bmp((dir + "/photo.bmp").c_str(), 120, 90, 3, photo(120, 90).data());
    uint8_t* webp = nullptr;
    Bytes rgba = pixels(64, 48, 4, [](int x, int y, uint8_t* p) { p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 5), p[2] = 90, p[3] = 255; });
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), 64, 48, 64 * 4, &webp);
    // The encoder allocated the buffer, so it is copied into the file before WebPFree gives it
    // back.
    writeFile(dir + "/small.webp", Bytes(webp, webp + size));
    WebPFree(webp);
    const uint8_t gifPalette[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 250, 250, 250};
    // The blocks are 10 pixels square: indices 0, 1, 2 along the top and 1, 2, 3 below. So the top
    // left must come out red and the top right blue, which are the two blocks looked at below.
    Bytes gifIndices = pixels(30, 20, 1, [](int x, int y, uint8_t* p) { *p = static_cast<uint8_t>((x / 10 + y / 10) % 4); });
    writeFile(dir + "/blocks.gif", gif(30, 20, gifIndices, gifPalette));
    std::string flag = "canvas 3 2\nrect 0 0 1 2 #0055A4\nrect 1 0 1 2 #FFFFFF\nstar 2.5 1 0.5 #EF4135\n";
    writeFile(dir + "/flag.shapes", Bytes(flag.begin(), flag.end()));

    // exact.png holds slide pixels, as its manifest line says.
    std::string manifest = manifestFor({"photo.png", "exact.png", "photo.jpg", "photo.bmp", "small.webp", "flag.shapes", "blocks.gif"});
    // Inserting before the name puts the line inside slide 2, after its picture. The seven
    // pictures come round again, so exact.png is also on slides 9 and 16, but those keep the
    // default fit.
    manifest.insert(manifest.find("name Slide 2\n"), "fit raw\n");
    RunResult made = makeQuiz(dir, manifest);
    ASSERT_EQ(made.status, 0) << made.err;
    Bytes first = readFileBytes(dir + "/QUIZ.LUM"), firstInfo = readFileBytes(dir + "/QUIZ.LUM.INF");
    expectWellFormed(first);
    EXPECT_EQ(tool({"check", "QUIZ.LUM"}, dir).out, "\"QUIZ.LUM\": sound\n");
    ASSERT_EQ(firstInfo.size(), InfoSetBytes);
    // Both indices count from 0, so this is the sixth line of the twentieth slide: the last line
    // written, which shows that the offsets hold right to the end. The text is 12 characters and
    // is filled with zeros to 28.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(firstInfo.data() + infoLineOffset(19, 5)), 28),
              "Fact 6 of 20" + std::string(16, '\0'));

    RunResult exported = tool({"export", "QUIZ.LUM", "out"}, dir);
    ASSERT_EQ(exported.status, 0) << exported.err;
    // Viewers that honour pHYs show the pixels as the screen does: 6 across as wide as 5 down.
    Bytes exportedPng = readFileBytes(dir + "/out/02-slide-2.png");
    // This is the start of the PNG chunk: its length 9, its type, then 6 and 5 as big-endian
    // pixels per unit across and down, and a unit of 0, which means that only the ratio counts.
    // Six to a unit across and five down make a pixel 1.2 times as tall as wide.
    const uint8_t pixelShape[] = {0, 0, 0, 9, 'p', 'H', 'Y', 's', 0, 0, 0, 6, 0, 0, 0, 5, 0};
    EXPECT_NE(std::search(exportedPng.begin(), exportedPng.end(), std::begin(pixelShape), std::end(pixelShape)), exportedPng.end());
    RunResult again = tool({"make", "out/manifest.txt", "-o", "AGAIN.LUM"}, dir);
    ASSERT_EQ(again.status, 0) << again.err;
    // Equality to the byte means that export must write all that make needs: colours that reduce
    // to the same palette, the order of the palette, names, title, and a fit that does not scale
    // the picture a second time.
    EXPECT_EQ(readFileBytes(dir + "/AGAIN.LUM"), first);
    EXPECT_EQ(readFileBytes(dir + "/AGAIN.LUM.INF"), firstInfo);

    expectNear(slideColour(first, 6, 40, 20), {255, 0, 0}, 4, "GIF top left"); // 30 by 20 padded to 150 by 100
    expectNear(slideColour(first, 6, 110, 30), {0, 0, 255}, 4, "GIF third block");
    for (int y = 0; y < 100; y += 9) // the picture of few colours is kept exactly
        for (int x = 0; x < 160; x += 13) {
            const uint8_t* p = &few[static_cast<size_t>((y * 160 + x) * 3)];
            std::array<int, 3> want;
            // The expected value goes through the same cut to 6 bits and back as the slide's, so
            // the comparison can be exact instead of near.
            for (int k = 0; k < 3; ++k) want[static_cast<size_t>(k)] = expandComponent(reduceComponent(p[k], 6), 6);
            EXPECT_EQ(slideColour(first, 1, x, y), want);
        }
}

TEST(SlidesMake, QuantisedPhotoStaysCloseToTheOriginal) {
    Bytes original = photo(160, 100);
    std::string dir = scratchDirectory("SlidesQuantised");
    writeFile(dir + "/photo.png", png(160, 100, 3, original));
    std::string manifest = manifestFor({"photo.png"});
    // The 13 is the 8 characters just inserted plus the 5 of "name ". It takes the search past the
    // line it has dealt with; with a smaller step the same name would be found again and the loop
    // would never end.
    for (size_t at = 0; (at = manifest.find("name ", at)) != std::string::npos; at += 13) manifest.insert(at, "fit raw\n");
    ASSERT_EQ(makeQuiz(dir, manifest).status, 0);
    Bytes file = readFileBytes(dir + "/QUIZ.LUM");
    double squares = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x) {
            std::array<int, 3> got = slideColour(file, 0, x, y);
            for (int k = 0; k < 3; ++k) squares += std::pow(got[static_cast<size_t>(k)] - original[static_cast<size_t>((y * 160 + x) * 3 + k)], 2);
        }
    // 48000 is 160 * 100 pixels of 3 components, so the quotient is the mean squared error. The
    // limit of 33 dB below stands for a mean square of about 32.6, or a typical error of under 6
    // steps in 255.
    double psnr = 10 * std::log10(255.0 * 255.0 / (squares / 48000));
    EXPECT_GT(psnr, 33.0); // strong noise; photographs fare better (see bench/quantise)
}

// The options go to the command line as they are. Each point is a slide position {x, y} with the
// colour expected there.
struct FitCase {
    std::vector<std::string> options;
    std::vector<std::pair<std::array<int, 2>, std::array<int, 3>>> points;
};

TEST(SlidesMake, FitModesPadCropAndStretch) {
    // Four stripes of 80 by 100: red, green, blue, white.
    const std::array<int, 3> black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    Bytes stripes = pixels(320, 100, 3, [](int x, int, uint8_t* p) {
        static const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        std::copy(colours[x / 80], colours[x / 80] + 3, p);
    });
    // On screen the slide is 160 by 100 * 1.2 = 120, or 4:3. Crop therefore keeps 100 * 4 / 3 =
    // 133 columns, about 93 to 226, where only green and blue are left; stretch gives each stripe
    // 40 columns. Empty options must act as pad does: black above and below, and all four stripes
    // seen.
    const std::vector<FitCase> cases = {
        {{}, {{{80, 10}, black}, {{80, 90}, black}, {{20, 50}, red}, {{60, 50}, green}, {{100, 50}, blue}, {{140, 50}, white}}},
        // 3.2:1 on screen is 160 wide and 160 / 3.2 / 1.2 = 42 rows: 29 to 70.
        {{"--fit", "pad"}, {{{60, 28}, black}, {{60, 30}, green}, {{150, 70}, white}, {{150, 71}, black}}},
        {{"--fit", "crop"}, {{{10, 2}, green}, {{60, 98}, green}, {{100, 2}, blue}, {{150, 98}, blue}}},
        {{"--fit=crop"}, {{{10, 2}, green}, {{60, 98}, green}, {{100, 2}, blue}, {{150, 98}, blue}}},
        {{"--fit", "stretch"}, {{{10, 2}, red}, {{60, 98}, green}, {{100, 2}, blue}, {{150, 98}, white}}},
    };
    std::string dir = scratchDirectory("SlidesFit");
    writeFile(dir + "/stripes.png", png(320, 100, 3, stripes));
    for (const FitCase& fit : cases) {
        std::string what = fit.options.empty() ? "default" : fit.options.back();
        RunResult made = makeQuiz(dir, manifestFor({"stripes.png"}), fit.options);
        ASSERT_EQ(made.status, 0) << what << ": " << made.err;
        Bytes file = readFileBytes(dir + "/QUIZ.LUM");
        for (const auto& [at, colour] : fit.points)
            expectNear(slideColour(file, 3, at[0], at[1]), colour, 12, what + " at " + std::to_string(at[0]) + "," + std::to_string(at[1]));
    }
    // A bad value on the command line ends with 2, while the tests below expect 1 for mistakes in
    // the manifest or its pictures.
    EXPECT_EQ(makeQuiz(dir, manifestFor({"stripes.png"}), {"--fit", "zoom"}).status, 2);

    // A slide's own fit wins over the command line's, for that slide only.
    std::string manifest = manifestFor({"stripes.png"});
    // The newline is part of the search, so that the number is matched whole. The new line lands
    // between slide 4's picture and its name.
    size_t slide4 = manifest.find("name Slide 4\n");
    manifest.insert(slide4, "fit stretch\n");
    ASSERT_EQ(makeQuiz(dir, manifest, {"--fit", "crop"}).status, 0);
    Bytes file = readFileBytes(dir + "/QUIZ.LUM");
    // At (10, 2) the three fits differ: stretch shows red, crop green and pad black. One point is
    // thus enough to tell which fit was used.
    expectNear(slideColour(file, 3, 10, 2), red, 12, "slide 4 stretched");
    expectNear(slideColour(file, 0, 10, 2), green, 12, "slide 1 cropped");
}

// The last two fields are counts of lit pixels: `seenWide` along row 50 and `seenTall` down column
// 80.
struct DiscCase {
    int width, height, diameter; // a red disc centred on a black picture
    const char* fit;
    int seenWide, seenTall; // slide pixels across the disc's middle
};

// The screen shows a slide pixel 1.2 times as tall as wide: a disc stays round
// on screen when it is 1.2 times as wide as tall in slide pixels.
TEST(SlidesMake, DiscKeepsItsShapeOnScreen) {
    // Worked for 640 by 360 with a disc of 180: pad scales by 160 / 640, so the disc is 45 wide
    // and 45 / 1.2 = 37.5 tall. Crop keeps the middle 480 columns and scales by a third: 60 wide,
    // 60 / 1.2 = 50 tall. Stretch scales each way by itself: 45 wide and 180 * 100 / 360 = 50
    // tall.
    const std::vector<DiscCase> cases = {
        {400, 300, 200, "pad", 80, 67}, // 4:3 is the window's own shape: all three agree
        {400, 300, 200, "crop", 80, 67},
        {400, 300, 200, "stretch", 80, 67},
        {300, 300, 150, "pad", 60, 50}, // square: bars left and right
        {300, 300, 150, "crop", 80, 67}, // top and bottom cut
        {300, 300, 150, "stretch", 80, 50}, // out of shape, as asked
        {640, 360, 180, "pad", 45, 38}, // 16:9: bars above and below
        {640, 360, 180, "crop", 60, 50},
        {640, 360, 180, "stretch", 45, 50},
    };
    std::string dir = scratchDirectory("SlidesDisc");
    for (const DiscCase& disc : cases) {
        std::string file = "disc" + std::to_string(disc.width) + "x" + std::to_string(disc.height) + ".png";
        writeFile(dir + "/" + file, png(disc.width, disc.height, 3, pixels(disc.width, disc.height, 3, [&](int x, int y, uint8_t* p) {
            // Measuring from pixel centres keeps the disc symmetrical. Without the half it would
            // sit off the middle and the counts could drift.
            double dx = x + 0.5 - disc.width / 2.0, dy = y + 0.5 - disc.height / 2.0;
            p[0] = dx * dx + dy * dy < disc.diameter * disc.diameter / 4.0 ? 255 : 0, p[1] = p[2] = 0;
        })));
        std::string what = file + " " + disc.fit;
        RunResult made = makeQuiz(dir, manifestFor({file}), {"--fit", disc.fit});
        ASSERT_EQ(made.status, 0) << what << ": " << made.err;
        Bytes quiz = readFileBytes(dir + "/QUIZ.LUM");
        int wide = 0, tall = 0;
        // Scaling blurs the rim, so a pixel counts when it is more than about half red. The
        // rounding at the two ends is why one pixel of difference is allowed.
        for (int x = 0; x < 160; ++x) wide += slideColour(quiz, 0, x, 50)[0] > 128;
        for (int y = 0; y < 100; ++y) tall += slideColour(quiz, 0, 80, y)[0] > 128;
        EXPECT_NEAR(wide, disc.seenWide, 1) << what;
        EXPECT_NEAR(tall, disc.seenTall, 1) << what;
    }
}

// A 320 by 240 picture in quarters: red, green above blue, white.
Bytes quarters() {
    return png(320, 240, 3, pixels(320, 240, 3, [](int x, int y, uint8_t* p) {
        static const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        // The row half gives 0 or 2 and the column half 0 or 1, so the sum picks red, green, blue
        // or white in reading order.
        std::copy(colours[(y / 120) * 2 + x / 160], colours[(y / 120) * 2 + x / 160] + 3, p);
    }));
}

// The manifest of manifestFor with slide 1's picture and its own lines.
std::string withFirstSlide(const std::string& picture, const std::string& lines) {
    // The other 19 slides keep quarters.png, so a test that calls this must have written that file
    // to its folder, whatever picture it gives to slide 1. There are no info lines.
    std::string manifest = manifestFor({"quarters.png"}, 0);
    size_t first = manifest.find("slide quarters.png\n");
    return manifest.replace(first, std::strlen("slide quarters.png\n"), "slide " + picture + "\n" + lines);
}

struct PartCase {
    const char* lines;
    std::array<int, 3> topLeft, topRight, bottomLeft, bottomRight; // of the middle of the slide
};

TEST(SlidesMake, TurnAndCropKeepThePartChosen) {
    const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    // The colours are read in the order top left, top right, bottom left, bottom right. In the
    // last case the turned picture is 240 by 320 with blue, red above white, green; the crop from
    // row 160 keeps its lower half, so white and green fill the slide from top to bottom.
    const std::vector<PartCase> cases = {
        {"", red, green, blue, white},
        {"turn 90\n", blue, red, white, green}, // clockwise: the left side comes to the top
        {"turn 180\n", white, blue, green, red},
        {"turn 270\n", green, white, red, blue},
        {"crop 160 0 160 120\n", green, green, green, green},
        {"crop 80 120 160 120\n", blue, white, blue, white},
        // The crop is of the turned picture, whatever the order of the lines.
        {"crop 0 160 240 160\nturn 90\n", white, green, white, green},
    };
    std::string dir = scratchDirectory("SlidesPart");
    writeFile(dir + "/quarters.png", quarters());
    for (const PartCase& part : cases) {
        RunResult made = makeQuiz(dir, withFirstSlide("quarters.png", part.lines));
        ASSERT_EQ(made.status, 0) << part.lines << made.err;
        Bytes quiz = readFileBytes(dir + "/QUIZ.LUM");
        // Within the middle 90 columns that even a turned picture fills under pad.
        const std::pair<std::array<int, 2>, std::array<int, 3>> points[] = {
            {{50, 20}, part.topLeft}, {{110, 20}, part.topRight}, {{50, 80}, part.bottomLeft}, {{110, 80}, part.bottomRight}};
        for (const auto& [at, colour] : points)
            expectNear(slideColour(quiz, 0, at[0], at[1]), colour, 12,
                       std::string(part.lines) + " at " + std::to_string(at[0]) + "," + std::to_string(at[1]));
        // Slide 2 uses the same file without the extra lines. Red here shows that slide 1's turn
        // or crop did not spread to another slide of the same picture.
        expectNear(slideColour(quiz, 1, 50, 20), red, 12, std::string(part.lines) + " slide 2 as it was");
    }
}

// `lines` are the slide's turn or crop lines, each with its newline, and `fit` follows them in the
// manifest.
struct PoorCase {
    int width, height;
    const char* lines;
    const char* fit;
    std::string said; // check's line of slide 1, "" when it says nothing of it
};

TEST(SlidesMake, APictureThatWillLookPoorIsAWarning) {
    // The share of black, worked: 1200 by 200 under pad is 160 wide and 160 / 6 / 1.2 = 22 rows,
    // so 78% is black. Turned, it is 20 of 160 columns, so 87.5% is black, given as 88%. A
    // portrait of 240 by 320 fills 90 columns and leaves 44% black, which brings no warning.
    const std::vector<PoorCase> cases = {
        {64, 48, "", "pad", "warning: \"picture.png\" is 64 by 48 pixels, smaller than a slide: it will look blurred"},
        {64, 48, "", "stretch", "warning: \"picture.png\" is 64 by 48 pixels, smaller than a slide: it will look blurred"},
        {160, 120, "", "pad", ""}, // the window's own size
        {1200, 200, "", "pad", "warning: \"picture.png\" is 1200 by 200 pixels: pad leaves 78% of the slide black; crop would fill the slide"},
        {1200, 200, "", "crop", ""},
        {1200, 200, "crop 400 0 267 200\n", "pad", ""}, // a part of the slide's shape
        {1200, 200, "turn 90\n", "pad", "warning: \"picture.png\" is 200 by 1200 pixels: pad leaves 88% of the slide black; crop would fill the slide"},
        {240, 320, "", "pad", ""}, // a portrait leaves less than half black
        {640, 480, "crop 10 10 80 60\n", "pad", "warning: the crop of \"picture.png\" is 80 by 60 pixels, smaller than a slide: it will look blurred"},
    };
    std::string dir = scratchDirectory("SlidesPoor");
    writeFile(dir + "/quarters.png", quarters());
    for (const PoorCase& poor : cases) {
        std::string what = std::to_string(poor.width) + "x" + std::to_string(poor.height) + " " + poor.lines + poor.fit;
        writeFile(dir + "/picture.png", png(poor.width, poor.height, 3, photo(poor.width, poor.height)));
        std::string manifest = withFirstSlide("picture.png", poor.lines + std::string("fit ") + poor.fit + "\n");
        writeFile(dir + "/manifest.txt", Bytes(manifest.begin(), manifest.end()));
        RunResult checked = tool({"check", "manifest.txt"}, dir);
        std::string line = poor.said.empty() ? "" : "\"manifest.txt\" line 3: " + poor.said + "\n";
        EXPECT_EQ(checked.out, line + "\"manifest.txt\": sound; make it with lumora-slides make\n") << what;
        // A warning alone leaves the status at 0, for check and for make; only --strict changes
        // that.
        EXPECT_EQ(checked.status, 0) << what;
        RunResult made = makeQuiz(dir, manifest);
        EXPECT_EQ(made.status, 0) << what;
        EXPECT_EQ(made.err, poor.said.empty() ? "" : "lumora-slides: " + line) << what;
        if (poor.said.empty()) continue;
        // --strict makes a warning a reason to stop, in check as in make.
        EXPECT_EQ(tool({"check", "manifest.txt", "--strict"}, dir).status, 1) << what;
        RunResult strict = makeQuiz(dir, manifest, {"--strict"});
        EXPECT_EQ(strict.status, 1) << what;
        EXPECT_NE(strict.err.find("lumora-slides: --strict: 1 warning, so nothing is written"), std::string::npos) << strict.err;
    }
}

TEST(SlidesMake, ACropPastThePictureIsAMistake) {
    // In the second case the crop would fit the picture as it lies in the file, 320 by 240. It is
    // refused because turning comes first and leaves only 240 columns, so the message must give
    // the turned size.
    const std::pair<const char*, const char*> cases[] = {
        {"crop 0 0 400 240\n", "\"quarters.png\": crop 0 0 400 240 reaches past the picture, which is 320 by 240 pixels: "
                               "give a crop within it (X + WIDTH at most 320, Y + HEIGHT at most 240)"},
        {"turn 270\ncrop 0 0 320 240\n", "\"quarters.png\": crop 0 0 320 240 reaches past the picture, which is 240 by 320 pixels "
                                         "once turned: give a crop within it (X + WIDTH at most 240, Y + HEIGHT at most 320)"},
    };
    std::string dir = scratchDirectory("SlidesCropPast");
    writeFile(dir + "/quarters.png", quarters());
    for (const auto& [lines, said] : cases) {
        RunResult made = makeQuiz(dir, withFirstSlide("quarters.png", lines));
        EXPECT_EQ(made.status, 1) << lines;
        // The mistake is reported on the slide's own line, 3, although the crop stands further
        // down.
        EXPECT_EQ(made.err, "lumora-slides: \"manifest.txt\" line 3: " + std::string(said) + "\n") << lines;
        // No run in this test succeeds, so a quiz in the folder could only come from a refused
        // manifest.
        EXPECT_FALSE(std::filesystem::exists(dir + "/QUIZ.LUM")) << lines;
    }
}

// The numbers are TIFF's own tag values. Compression 1 is none, 5 LZW, 8 deflate and 32773
// PackBits; photometric 2 is RGB and 1 is grey with 0 as black; extra 2 is unassociated alpha.
struct TiffCase {
    const char* what;
    uint16_t samples, bits, photometric, compression, extra; // extra: 0, or the alpha's kind
    std::array<int, 3> seen;                                  // the slide's colour in the middle
};

// A 40 by 30 TIFF of one colour: red 200, green 100, blue 50 (or grey 200),
// alpha half.
void writeTiff(const std::string& path, const TiffCase& c) {
    TiffShape shape;
    shape.width = 40, shape.height = 30;
    shape.samples = c.samples, shape.bits = c.bits, shape.photometric = c.photometric;
    // Eight rows to a strip make 30 rows into four strips, the last with only 6 rows, so the
    // reader has to join strips and cope with a short one.
    shape.compression = c.compression, shape.extra = c.extra, shape.rowsPerStrip = 8;
    const uint16_t colour[4] = {200, 100, 50, 128};
    std::vector<uint16_t> samples;
    for (size_t i = 0; i < 40 * 30; ++i)
        for (size_t k = 0; k < c.samples; ++k) {
            // With one or two samples, sample 1 is the alpha. With more, the samples are red,
            // green, blue and alpha in that order.
            uint16_t value = c.samples <= 2 && k == 1 ? colour[3] : colour[k];
            // Multiplying by 257 repeats the byte: 200 becomes 51400, or 0xC8C8. Its upper half is
            // still 200, so the 16-bit picture must give the same slide colour as the 8-bit ones.
            samples.push_back(c.bits == 16 ? static_cast<uint16_t>(value * 257) : value);
        }
    writeFile(path, makeTiff(shape, samples));
}

TEST(SlidesMake, TiffPictures) {
    // The last case has alpha 128 of 255 on black, which halves each component: 200, 100, 50
    // become about 100, 50, 25.
    const std::vector<TiffCase> cases = {
        {"rgb.tif", 3, 8, 2, 1, 0, {200, 100, 50}},
        {"lzw.tif", 3, 8, 2, 5, 0, {200, 100, 50}},
        {"deflate.tif", 3, 8, 2, 8, 0, {200, 100, 50}},
        {"deep.tif", 3, 16, 2, 32773, 0, {200, 100, 50}},
        {"grey.tif", 1, 8, 1, 1, 0, {200, 200, 200}},
        {"rgba.tif", 4, 8, 2, 1, 2, {100, 50, 25}}, // unassociated alpha, laid on black
    };
    std::string dir = scratchDirectory("SlidesTiff");
    writeFile(dir + "/good.png", png(8, 6, 3, Bytes(144, 90)));
    for (const TiffCase& c : cases) {
        writeTiff(dir + "/" + c.what, c);
        RunResult made = makeQuiz(dir, manifestFor({c.what, "good.png"}));
        ASSERT_EQ(made.status, 0) << c.what << ": " << made.err;
        expectNear(slideColour(readFileBytes(dir + "/QUIZ.LUM"), 0, 80, 50), c.seen, 5, c.what);
    }
    // libtiff's own complaints of a file it cannot read never reach the
    // terminal: only the tool speaks, on lines of its own.
    auto onlyTheTool = [](const std::string& err) {
        // Each line must begin with the tool's own prefix; one line from elsewhere gives false.
        // Empty text would pass, which is why the start of the message is checked separately.
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("lumora-slides: \"manifest.txt\" line ", 0) != 0) return false;
        return true;
    };
    Bytes whole = readFileBytes(dir + "/lzw.tif");
    // The first 200 bytes keep the header, so the file is still known as a TIFF and the failure
    // comes while reading it. The whole file must be at least 200 bytes long for this range to be
    // valid.
    writeFile(dir + "/cut.tif", Bytes(whole.begin(), whole.begin() + 200));
    RunResult made = makeQuiz(dir, manifestFor({"cut.tif", "good.png"}));
    EXPECT_EQ(made.status, 1);
    EXPECT_EQ(made.err.rfind("lumora-slides: \"manifest.txt\" line 3: \"cut.tif\": ", 0), 0u) << made.err;
    EXPECT_NE(made.err.find("TIFF"), std::string::npos) << made.err;
    EXPECT_TRUE(onlyTheTool(made.err)) << made.err;
}

// Without a folder, or with the disk full halfway, nothing is half-written
// and the old quiz stays as it was.
TEST(SlidesMake, FailedWritesLeaveOldFilesUntouched) {
    std::string dir = scratchDirectory("SlidesWrites");
    writeFile(dir + "/p.png", png(8, 5, 3, Bytes(120, 77)));
    RunResult made = makeQuiz(dir, manifestFor({"p.png"}), {});
    ASSERT_EQ(made.status, 0) << made.err;
    // Both old files are kept in memory, as the failed runs below must leave each of them the same
    // to the byte.
    Bytes oldQuiz = readFileBytes(dir + "/QUIZ.LUM"), oldInfo = readFileBytes(dir + "/QUIZ.LUM.INF");

    RunResult nowhere = tool({"make", "manifest.txt", "-o", "nodir/QUIZ.LUM"}, dir);
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "lumora-slides: cannot write the quiz to \"nodir/QUIZ.LUM\": no such folder; name another file after -o\n");

    // Another quiz, written under a file size limit that the info file fits
    // and the slide file does not: the write fails partway.
    writeFile(dir + "/q.png", png(160, 120, 3, Bytes(160 * 120 * 3, 200)));
    // The lambda gives the string a name, so that begin and end belong to the same object. This
    // manifest has a new picture and three info lines instead of six, so replacing either old file
    // would show in the comparisons.
    writeFile(dir + "/manifest.txt", [] { std::string m = manifestFor({"q.png"}, 3); return Bytes(m.begin(), m.end()); }());
    // The shell sets the limit and then becomes the tool: "$0" is the path after the script and
    // "$@" the rest. With exec, the limit applies to the tool itself and the status is the tool's
    // own.
    RunResult limited = runProgram("/bin/sh", {"-c", "ulimit -f 200 && exec \"$0\" \"$@\"", buildPath("lumora-slides"), "make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(limited.status, 1);
    // Writing past the limit raises SIGXFSZ, which ends a process by default. A message and status
    // 1 show that the tool got the failed write back as an error and could clean up.
    EXPECT_EQ(limited.err, "lumora-slides: cannot write \"QUIZ.LUM\": File too large\n");
    EXPECT_EQ(readFileBytes(dir + "/QUIZ.LUM"), oldQuiz);
    EXPECT_EQ(readFileBytes(dir + "/QUIZ.LUM.INF"), oldInfo);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted first. The list is compared
    // as a whole, so a temporary file left behind by the failed write would show up as an extra
    // name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"QUIZ.LUM", "QUIZ.LUM.INF", "manifest.txt", "p.png", "q.png"}));

    // With room, the new quiz replaces the old one, readable as any new file.
    ASSERT_EQ(tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir).status, 0);
    EXPECT_NE(readFileBytes(dir + "/QUIZ.LUM"), oldQuiz);
    // A temporary file made with mkstemp can be read by its owner only. A quiz moved into place
    // from such a file, with its rights unchanged, would fail here.
    EXPECT_NE(std::filesystem::status(dir + "/QUIZ.LUM").permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

// Pictures are read and fitted side by side: the quiz, and the mistakes in
// line order, are the same whatever the number of workers.
TEST(SlidesMake, AnyNumberOfWorkersGivesTheSameQuiz) {
    std::string dir = scratchDirectory("SlidesWorkers");
    std::vector<std::string> pictures;
    // Twenty different pictures, of many sizes and colours, most of them
    // reduced as they are read: JPEGs, PNGs, WebPs and a BMP.
    for (int i = 0; i < 20; ++i) {
        // Widths grow from 90 to 1439 while heights fall from 877 to 60, so the amount of work
        // differs from slide to slide and workers may well finish out of order.
        int w = 90 + 71 * i, h = 60 + 43 * (19 - i);
        Bytes rgb = pixels(w, h, 3, [i](int x, int y, uint8_t* p) {
            p[0] = static_cast<uint8_t>(x * (i + 3)), p[1] = static_cast<uint8_t>(y * 5 + i * 11);
            p[2] = static_cast<uint8_t>((x ^ y) * 3 + i);
        });
        // Odd numbers are JPEGs and 8 is the BMP; of the other even numbers, multiples of 4 are
        // PNGs and the rest WebPs. The branches below test the same conditions in the same order,
        // so a change to one needs the same change to the other.
        const char* kind = i % 2 ? ".jpg" : i == 8 ? ".bmp" : i % 4 ? ".webp" : ".png";
        pictures.push_back("p" + std::to_string(i) + kind);
        Bytes file;
        if (i % 2) {
            stbi_write_jpg_to_func(collect, &file, w, h, 3, rgb.data(), 85);
        } else if (i == 8) {
            stbi_write_bmp_to_func(collect, &file, w, h, 3, rgb.data());
        } else if (i % 4) {
            uint8_t* webp = nullptr;
            size_t size = WebPEncodeRGB(rgb.data(), w, h, w * 3, 90, &webp);
            file.assign(webp, webp + size);
            WebPFree(webp);
        } else {
            file = png(w, h, 3, rgb);
        }
        writeFile(dir + "/" + pictures.back(), file);
    }
    std::string manifest = manifestFor(pictures);
    writeFile(dir + "/manifest.txt", Bytes(manifest.begin(), manifest.end()));
    ASSERT_EQ(tool({"make", "manifest.txt", "-o", "ONE.LUM", "--jobs", "1"}, dir).status, 0);
    // The run with one worker is the reference for all the others.
    Bytes one = readFileBytes(dir + "/ONE.LUM");
    expectWellFormed(one);
    // The counts include uneven shares of the 20 slides (7 and 13), one slide each (20) and more
    // workers than slides (64).
    for (const char* jobs : {"2", "7", "13", "20", "64"}) {
        RunResult made = tool({"make", "manifest.txt", "-o", "MANY.LUM", "--jobs", jobs}, dir);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(readFileBytes(dir + "/MANY.LUM"), one) << jobs << " workers";
    }
    ASSERT_EQ(tool({"make", "manifest.txt", "-o", "CORES.LUM"}, dir).status, 0);
    EXPECT_EQ(readFileBytes(dir + "/CORES.LUM"), one) << "one worker per core";

    writeFile(dir + "/p3.jpg", Bytes(40, 1));
    writeFile(dir + "/p17.jpg", Bytes(40, 2));
    std::string mistakes;
    for (const char* jobs : {"1", "20"}) {
        RunResult broken = tool({"make", "manifest.txt", "-o", "BROKEN.LUM", "--jobs", jobs}, dir);
        EXPECT_EQ(broken.status, 1);
        EXPECT_LT(broken.err.find("\"manifest.txt\" line 30: \"p3.jpg\": "), broken.err.find("\"manifest.txt\" line 156: \"p17.jpg\": ")) << broken.err;
        // The first run, with one worker, sets the text that the run with 20 must repeat exactly.
        // This also shows that the tool goes on after the first bad picture and reports both.
        if (mistakes.empty()) mistakes = broken.err;
        EXPECT_EQ(broken.err, mistakes) << jobs << " workers";
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/BROKEN.LUM"));
    // A count of 0, a negative one, trailing letters and 1025 are all command line errors, so the
    // status is 2 and not 1.
    for (const char* wrong : {"0", "-1", "x", "3x", "1025"})
        EXPECT_EQ(tool({"make", "manifest.txt", "-o", "ONE.LUM", "--jobs", wrong}, dir).status, 2) << wrong;
}

// Where the system gives no more threads (a process limit), the slides are
// made all the same by fewer workers. Run as root, the tool runs as an
// unprivileged user, so that the limit applies; its files are where anybody
// can reach them.
TEST(SlidesMake, NoThreadsToBeHadStillMakesTheQuiz) {
    std::string dir = scratchDirectory("SlidesNoThreads", "/tmp");
    std::filesystem::copy_file(buildPath("lumora-slides"), dir + "/lumora-slides");
    std::vector<std::string> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back("p" + std::to_string(i) + ".png");
        // Four widths from 120 to 240 make the slides differ, so a slide put in the wrong place
        // would change the file.
        writeFile(dir + "/" + pictures.back(), png(120 + 40 * i, 90, 3, photo(120 + 40 * i, 90)));
    }
    std::string manifest = manifestFor(pictures);
    writeFile(dir + "/manifest.txt", Bytes(manifest.begin(), manifest.end()));
    ::chmod(dir.c_str(), 0777);
    // The reference is made before the limit is set, with one worker. The limited run asks for
    // eight and must still give the same bytes.
    ASSERT_EQ(tool({"make", "manifest.txt", "-o", "ONE.LUM", "--jobs", "1"}, dir).status, 0);
    // (The sanitizers' leak check needs a thread of its own at the end.)
    const char* limit = "ulimit -u 1 && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 exec \"$0\" \"$@\"";
    // Bash is named because `ulimit -u` is not part of each system's plain sh. The tool is run
    // from its copy in the scratch folder, not from the build folder.
    RunResult limited = runProgram("/bin/bash", {"-c", limit, dir + "/lumora-slides", "make",
                                                 "manifest.txt", "-o", "LIMITED.LUM", "--jobs", "8"},
                                   dir, 60, true);
    ASSERT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(readFileBytes(dir + "/LIMITED.LUM"), readFileBytes(dir + "/ONE.LUM"));
}

TEST(SlidesMake, HelpAndVersion) {
    std::string dir = scratchDirectory("SlidesHelp");
    // "--helps" is one letter too long: it must be refused as unknown, not taken as a longer
    // spelling of --help.
    RunResult help = tool({"--help"}, dir), version = tool({"--version"}, dir), wrong = tool({"--helps"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: lumora-slides make MANIFEST -o OUT [--fit pad|crop|stretch] [--dither auto|on|off] [--jobs N] [--strict] [--force]\n"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(version.status, 0);
    // Only the start is compared, so a later 1.x needs no change here.
    EXPECT_EQ(version.out.rfind("lumora-slides 1.", 0), 0u) << version.out;
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("usage: "), std::string::npos);
}

// A PNG whose header claims another size; the decoder must never get to it.
Bytes pngClaiming(uint32_t w, uint32_t h) {
    // In a PNG the signature takes 8 bytes and the first chunk's length and type 8 more, so width
    // starts at byte 16 and height at 20, both with the high byte first. The chunk's checksum is
    // left as it was and no longer matches, so the size has to be judged before the checksum for
    // the expected message to appear.
    Bytes file = png(1, 1, 3, {1, 2, 3});
    for (int i = 0; i < 4; ++i) {
        file[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(w >> (24 - 8 * i));
        file[20 + static_cast<size_t>(i)] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    return file;
}

// `error` is looked for as part of the message, not as the whole of it. `at` and `colour` are used
// only when it is "", so refused pictures leave them empty.
struct PictureCase {
    const char* file;
    Bytes bytes;
    const char* error; // "" when the picture is taken
    std::array<int, 2> at;
    std::array<int, 3> colour;
};

// A picture of every kind, cut to 60 % of its bytes, is refused: JPEG and
// BMP used to come out half grey or half black.
TEST(SlidesMake, PicturesCutShortAreRefused) {
    constexpr int W = 120, H = 80;
    const Bytes rgb = photo(W, H);
    auto jpeg = [&](int flags) {
        tjhandle tj = tjInitCompress();
        unsigned char* out = nullptr;
        unsigned long size = 0;
        // The pitch of 0 means rows without padding. The library allocates `out`, because it
        // starts as null, so the bytes are copied before tjFree.
        tjCompress2(tj, rgb.data(), W, 0, H, TJPF_RGB, &out, &size, TJSAMP_420, 90, flags);
        Bytes file(out, out + size);
        tjFree(out), tjDestroy(tj);
        return file;
    };
    auto avif = [&] {
        avifImage* image = avifImageCreate(W, H, 8, AVIF_PIXEL_FORMAT_YUV444);
        avifRGBImage pixels;
        avifRGBImageSetDefaults(&pixels, image);
        // The field is not const because the same struct also serves decoding. The conversion to
        // YUV only reads the pixels, so the const_cast does not lead to a write into `rgb`.
        pixels.format = AVIF_RGB_FORMAT_RGB, pixels.pixels = const_cast<uint8_t*>(rgb.data()), pixels.rowBytes = W * 3;
        avifImageRGBToYUV(image, &pixels);
        avifEncoder* encoder = avifEncoderCreate();
        encoder->speed = 10;
        avifRWData out = AVIF_DATA_EMPTY;
        avifEncoderWrite(encoder, image, &out);
        Bytes file(out.data, out.data + out.size);
        // `file` already owns a copy here. The output, the encoder and the image each have their
        // own release call.
        avifRWDataFree(&out), avifEncoderDestroy(encoder), avifImageDestroy(image);
        return file;
    };
    auto webp = [&] {
        uint8_t* out = nullptr;
        size_t size = WebPEncodeRGB(rgb.data(), W, H, W * 3, 90, &out);
        Bytes file(out, out + size);
        WebPFree(out);
        return file;
    };
    // The header spells out 120 by 80 and must be changed along with W and H. The raw RGB bytes
    // follow its newline directly.
    Bytes bmp, pnm = {'P', '6', ' ', '1', '2', '0', ' ', '8', '0', ' ', '2', '5', '5', '\n'};
    stbi_write_bmp_to_func(collect, &bmp, W, H, 3, rgb.data());
    pnm.insert(pnm.end(), rgb.begin(), rgb.end());
    TiffShape shape;
    shape.width = W, shape.height = H, shape.compression = 5;
    const uint8_t palette[12] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    Bytes indices(W * H);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 4);
    const struct {
        const char* kind;
        Bytes file;
        const char* refusal; // the words, where the kind has its own
    } cases[] = {
        {"baseline JPEG", jpeg(0), EndsEarly},
        {"progressive JPEG", jpeg(TJFLAG_PROGRESSIVE), EndsEarly},
        {"BMP", bmp, EndsEarly},
        {"PNG", png(W, H, 3, rgb), nullptr},
        {"GIF", gif(W, H, indices, palette), nullptr},
        {"WebP", webp(), nullptr},
        {"AVIF", avif(), nullptr},
        {"TIFF", makeTiff(shape, std::vector<uint16_t>(rgb.begin(), rgb.end())), nullptr},
        {"PNM", pnm, nullptr},
    };
    for (const auto& c : cases) {
        Picture whole, cut;
        std::string error;
        // The uncut file must decode first. That shows the sample itself is good, so that the
        // refusal below can only come from the missing bytes.
        ASSERT_TRUE(decodePicture(c.file, false, whole, error)) << c.kind << ": " << error;
        // Whole-number arithmetic rounds down: the PNM has 14 + 28800 = 28814 bytes and keeps
        // 17288. The header survives, so the kind is still recognised and the shortage has to be
        // found in the pixels.
        Bytes shorter(c.file.begin(), c.file.begin() + static_cast<long>(c.file.size() * 6 / 10));
        EXPECT_FALSE(decodePicture(shorter, false, cut, error)) << c.kind << " cut short was taken";
        if (c.refusal) {
            EXPECT_EQ(error, c.refusal) << c.kind;
        }
    }
}

TEST(SlidesMake, OddAndBrokenPictures) {
    Bytes photoPng = png(200, 100, 3, photo(200, 100));
    Bytes photoJpeg;
    stbi_write_jpg_to_func(collect, &photoJpeg, 200, 100, 3, photo(200, 100).data(), 90);
    const uint8_t gifColours[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 250, 250, 250};
    // Three bands by column: clear up to 79, half up to 119, then opaque. The three cases that use
    // this picture look at x = 40, 100 and 140, one in each band.
    Bytes transparent = pixels(160, 100, 4, [](int x, int, uint8_t* p) {
        p[0] = 255, p[1] = 128, p[2] = 0, p[3] = static_cast<uint8_t>(x < 80 ? 0 : x < 120 ? 128 : 255);
    });
    const std::vector<PictureCase> cases = {
        {"tiny.png", png(1, 1, 3, {200, 100, 50}), "", {80, 50}, {200, 100, 50}},
        {"tiny-corner.png", png(1, 1, 3, {200, 100, 50}), "", {10, 50}, {0, 0, 0}}, // pad: a square in the middle
        {"grey.png", png(40, 25, 1, Bytes(1000, 90)), "", {80, 50}, {90, 90, 90}},
        // Rows 0..9 index 0 (red), 10..19 index 1 (green); 20 by 20 is padded to 100 by 83 in the middle.
        {"interlaced.gif", gif(20, 20, pixels(20, 20, 1, [](int, int y, uint8_t* p) { *p = y < 10 ? 0 : 1; }), gifColours, true), "", {80, 20}, {255, 0, 0}},
        {"interlaced-below.gif", gif(20, 20, pixels(20, 20, 1, [](int, int y, uint8_t* p) { *p = y < 10 ? 0 : 1; }), gifColours, true), "", {80, 80}, {0, 255, 0}},
        {"transparent.gif", gif(20, 20, Bytes(400, 2), gifColours, false, 2), "", {80, 50}, {0, 0, 0}},
        {"bad.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 5, 0, 5, 0, 0x91, 0, 0, 1, 2}, "not a readable GIF picture", {}, {}},
        {"cut.jpg", Bytes(photoJpeg.begin(), photoJpeg.begin() + 100), "not a readable JPEG picture", {}, {}},
        {"grey.pgm", [] { std::string h = "P5\n# grey\n16 10\n255\n"; Bytes b(h.begin(), h.end()); b.resize(b.size() + 160, 200); return b; }(),
         "", {80, 50}, {200, 200, 200}},
        {"old.tga", Bytes(100, 0), "not a picture in a known format (PNG, JPEG, GIF, BMP, WebP, TIFF, PNM or AVIF)", {}, {}},
        {"grey-alpha.png", png(16, 10, 2, pixels(16, 10, 2, [](int, int, uint8_t* p) { p[0] = 200, p[1] = 0; })), "", {80, 50}, {0, 0, 0}},
        {"clear.png", png(160, 100, 4, transparent), "", {40, 50}, {0, 0, 0}}, // transparency lies on black
        {"half.png", png(160, 100, 4, transparent), "", {100, 50}, {128, 64, 0}},
        {"opaque.png", png(160, 100, 4, transparent), "", {140, 50}, {255, 128, 0}},
        {"huge.png", pngClaiming(20000, 20000), "the picture is too large: 20000 by 20000 pixels; at most 16384 on a side", {}, {}},
        {"wide.png", pngClaiming(16385, 1), "the picture is too large: 16385 by 1 pixels; at most 16384 on a side", {}, {}},
        {"many.png", pngClaiming(10000, 10000), "the picture is too large: 10000 by 10000 pixels", {}, {}},
        {"empty.png", {}, "not a picture in a known format", {}, {}},
        {"noise.jpg", pixels(300, 1, 1, [](int x, int, uint8_t* p) { *p = static_cast<uint8_t>(x * 37); }), "not a picture in a known format", {}, {}},
        {"cut.png", Bytes(photoPng.begin(), photoPng.begin() + static_cast<long>(photoPng.size() / 2)), "the picture is damaged", {}, {}},
        {"bad.webp", Bytes{'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' ', 1, 2, 3}, "not a readable WebP picture", {}, {}},
        {"bad.shapes", Bytes{'c', 'a', 'n', 'v', 'a', 's', ' ', '3', ' ', '2', '\n', 'o', 'v', 'a', 'l', ' ', '1', '\n'},
         "line 2: unknown shape \"oval\"", {}, {}},
        {"many.shapes", [] { std::string t = "canvas 3 2\n"; for (int i = 0; i < 257; ++i) t += "circle 1.5 1 0.5 #FF0000\n"; return Bytes(t.begin(), t.end()); }(),
         "line 258: more than 256 shapes", {}, {}},
    };
    std::string dir = scratchDirectory("SlidesPictures");
    writeFile(dir + "/good.png", photoPng);
    for (const PictureCase& picture : cases) {
        writeFile(dir + "/" + picture.file, picture.bytes);
        RunResult made = makeQuiz(dir, manifestFor({picture.file, "good.png"}));
        if (*picture.error) {
            EXPECT_EQ(made.status, 1) << picture.file;
            EXPECT_EQ(made.err.rfind(std::string("lumora-slides: \"manifest.txt\" line 3: \"") + picture.file + "\": ", 0), 0u) << made.err;
            EXPECT_NE(made.err.find(picture.error), std::string::npos) << picture.file << ": " << made.err;
        } else {
            ASSERT_EQ(made.status, 0) << picture.file << ": " << made.err;
            // The quiz is read only after a run that succeeded; after a refusal the file in the
            // folder may be from an earlier case.
            Bytes file = readFileBytes(dir + "/QUIZ.LUM");
            expectWellFormed(file);
            expectNear(slideColour(file, 0, picture.at[0], picture.at[1]), picture.colour, 5, picture.file);
        }
    }
}

TEST(SlidesMake, InfoFileOnlyWithInfoLines) {
    std::string dir = scratchDirectory("SlidesNoInfo");
    writeFile(dir + "/p.png", png(8, 5, 3, Bytes(120, 77)));
    // The first run leaves an info file beside the quiz. The second, under the same name but
    // without info lines, has to remove it as well as not write one.
    ASSERT_EQ(makeQuiz(dir, manifestFor({"p.png"})).status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir + "/QUIZ.LUM.INF"));
    RunResult made = makeQuiz(dir, manifestFor({"p.png"}, 0));
    ASSERT_EQ(made.status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/QUIZ.LUM.INF")); // a stale one would not match
    // The removal is told on standard output, as news and not as an error: the status stays 0.
    EXPECT_NE(made.out.find("removed the old \"QUIZ.LUM.INF\""), std::string::npos);
}

} // namespace
