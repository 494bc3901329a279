// The slide's palette: every one of its 240 entries used, dithering as asked
// (auto, on, off, per make or per slide), and photographs decoded no larger
// than their fit needs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>

#include <stb/stb_image_write.h>

#include "data/quiz_format.h"
#include "decoders/decode_picture.h"
#include "decoders/jpeg_picture.h"
#include "picture/picture.h"
#include "pipeline/dither.h"
#include "pipeline/fit.h"
#include "pipeline/quantise.h"
#include "pipeline/slide_image.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int Across = static_cast<int>(SlideImageWidth), Down = static_cast<int>(SlideImageHeight);

Bytes slidePicture(const std::function<void(int, int, uint8_t*)>& colour) {
    Bytes rgb(SlidePixels * 3);
    for (int y = 0; y < Down; ++y)
        for (int x = 0; x < Across; ++x) colour(x, y, &rgb[static_cast<size_t>((y * Across + x) * 3)]);
    return rgb;
}

// A smooth sky: thousands of 6-bit colours, banding unless dithered.
Bytes gradient() {
    return slidePicture([](int x, int y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(x * 255 / 159), p[1] = static_cast<uint8_t>(40 + y * 120 / 99), p[2] = 200;
    });
}

// Fine texture, where dithering only adds noise.
Bytes noise() {
    return slidePicture([](int x, int y, uint8_t* p) {
        uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
        for (int k = 0; k < 3; ++k) h = h * 1103515245u + 12345u, p[k] = static_cast<uint8_t>(h >> 24);
    });
}

// 241 flat colours, each already one a slide can store, in 4 by 4 patches:
// one colour more than a slide holds.
Bytes patches() {
    return slidePicture([](int x, int y, uint8_t* p) {
        int i = ((y / 4) * (Across / 4) + x / 4) % 241;
        p[0] = expandComponent(static_cast<uint8_t>(i % 64), 6);
        p[1] = expandComponent(static_cast<uint8_t>(i / 64 * 16 + 5), 6);
        p[2] = expandComponent(static_cast<uint8_t>(i * 7 % 64), 6);
    });
}

std::array<float, 3> shownEntry(const SlideImage& slide, int entry) {
    return {float(expandComponent(slide.palette[3 * entry], 6)), float(expandComponent(slide.palette[3 * entry + 1], 6)),
            float(expandComponent(slide.palette[3 * entry + 2], 6))};
}

float squared(const uint8_t* pixel, const std::array<float, 3>& c) {
    float sum = 0;
    for (int k = 0; k < 3; ++k) sum += (pixel[k] - c[static_cast<size_t>(k)]) * (pixel[k] - c[static_cast<size_t>(k)]);
    return sum;
}

// Mean squared error per pixel, and the same of 8 by 5 block averages: what
// the eye sees from afar, where dithering pays.
std::pair<double, double> errors(const Bytes& rgb, const SlideImage& slide) {
    double own = 0, far = 0;
    for (int by = 0; by < Down; by += 5)
        for (int bx = 0; bx < Across; bx += 8) {
            double diff[3] = {0, 0, 0};
            for (int y = by; y < by + 5; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    size_t p = static_cast<size_t>(y * Across + x);
                    std::array<float, 3> c = shownEntry(slide, slide.image[p]);
                    own += squared(&rgb[3 * p], c);
                    for (int k = 0; k < 3; ++k) diff[k] += c[static_cast<size_t>(k)] - rgb[3 * p + static_cast<size_t>(k)];
                }
            for (double d : diff) far += (d / 40) * (d / 40);
        }
    return {own / SlidePixels, far / (SlidePixels / 40)};
}

struct Named {
    const char* name;
    Bytes rgb;
};

const std::vector<Named>& pictures() {
    static const std::vector<Named> all = {{"gradient", gradient()}, {"noise", noise()}, {"241 patches", patches()}};
    return all;
}

TEST(SlidesQuantise, EveryEntryIsUsedWhateverTheDithering) {
    for (const Named& picture : pictures())
        for (Dither dither : {Dither::Auto, Dither::On, Dither::Off}) {
            SlideImage slide;
            makeSlideImage(picture.rgb, slide, dither);
            std::set<int> used(slide.image, slide.image + SlidePixels);
            EXPECT_EQ(used.size(), 240u) << picture.name << " dither " << int(dither);
            EXPECT_GE(*used.begin(), 16) << picture.name;
        }
}

TEST(SlidesQuantise, DitherOffGivesEachPixelItsNearestColour) {
    for (const Named& picture : pictures()) {
        SlideImage slide;
        makeSlideImage(picture.rgb, slide, Dither::Off);
        std::vector<int> users(256, 0);
        for (uint8_t i : slide.image) ++users[i];
        for (size_t p = 0; p < SlidePixels; ++p) {
            float own = squared(&picture.rgb[3 * p], shownEntry(slide, slide.image[p]));
            if (users[slide.image[p]] == 1) continue; // a pixel given an entry of its own, so that none is wasted
            for (int e = 16; e < 256; ++e)
                ASSERT_LE(own, squared(&picture.rgb[3 * p], shownEntry(slide, e))) << picture.name << " pixel " << p;
        }
    }
}

TEST(SlidesQuantise, DitheringTradesPixelErrorForTheLookFromAfar) {
    SlideImage on, off;
    Bytes sky = gradient();
    makeSlideImage(sky, on, Dither::On);
    makeSlideImage(sky, off, Dither::Off);
    auto [onOwn, onFar] = errors(sky, on);
    auto [offOwn, offFar] = errors(sky, off);
    EXPECT_LT(offOwn, onOwn);
    EXPECT_LT(onFar, offFar);
}

// Auto dithers where banding would show and not where it only adds noise:
// less error per pixel than dithering everywhere, less from afar than none.
TEST(SlidesQuantise, AutoTakesTheBetterOfBoth) {
    for (const Named& picture : pictures()) {
        SlideImage automatic, off, on;
        makeSlideImage(picture.rgb, automatic, Dither::Auto);
        makeSlideImage(picture.rgb, off, Dither::Off);
        makeSlideImage(picture.rgb, on, Dither::On);
        auto [autoOwn, autoFar] = errors(picture.rgb, automatic);
        EXPECT_LE(autoOwn, errors(picture.rgb, on).first) << picture.name;
        EXPECT_LE(autoFar, errors(picture.rgb, off).second) << picture.name;
    }
    // Flat patches of colours the palette holds: diffusion would only add error.
    SlideImage automatic, off;
    makeSlideImage(patches(), automatic, Dither::Auto);
    makeSlideImage(patches(), off, Dither::Off);
    EXPECT_EQ(Bytes(automatic.image, automatic.image + SlidePixels), Bytes(off.image, off.image + SlidePixels));
}

// make's --dither, and a slide's own dither line over it.
TEST(SlidesQuantise, DitherOptionAndManifestLine) {
    std::string dir = scratchDirectory("SlidesDither");
    Bytes file;
    Bytes sky = gradient();
    stbi_write_png_to_func(collect, &file, Across, Down, 3, sky.data(), Across * 3);
    writeFile(dir + "/sky.png", file);
    auto make = [&](const std::string& firstSlideLine, const std::vector<std::string>& options) {
        std::string text = "title Skies\n";
        for (int i = 1; i <= 20; ++i)
            text += "slide sky.png\nname Sky " + std::to_string(i) + "\n" + (i == 1 ? firstSlideLine : "") +
                    "fit stretch\n";
        writeFile(dir + "/manifest.txt", Bytes(text.begin(), text.end()));
        std::vector<std::string> arguments = {"make", "manifest.txt", "-o", "QUIZ.LUM"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        RunResult made = tool(arguments, dir);
        EXPECT_EQ(made.status, 0) << made.err;
        Bytes quiz = readFileBytes(dir + "/QUIZ.LUM");
        return std::pair{Bytes(quiz.begin() + static_cast<long>(recordOffset(0)), quiz.begin() + static_cast<long>(recordOffset(1))),
                         Bytes(quiz.begin() + static_cast<long>(recordOffset(1)), quiz.begin() + static_cast<long>(recordOffset(2)))};
    };
    auto [autoFirst, autoSecond] = make("", {});
    auto [onFirst, onSecond] = make("", {"--dither", "on"});
    auto [offFirst, offSecond] = make("", {"--dither=off"});
    EXPECT_NE(onFirst, offFirst);
    EXPECT_NE(autoFirst, offFirst);
    auto [ownFirst, ownSecond] = make("dither on\n", {"--dither", "off"});
    EXPECT_EQ(ownFirst, onFirst) << "the slide's own line wins";
    EXPECT_EQ(ownSecond, offSecond) << "the others follow the command line";
    RunResult wrong = tool({"make", "manifest.txt", "-o", "QUIZ.LUM", "--dither", "maybe"}, dir);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--dither \"maybe\": expected auto, on or off"), std::string::npos) << wrong.err;
}

// The resampler gets at least twice the slide's pixels across and down the
// part of the picture it keeps, upright, from the smallest of the DCT's
// scales that gives them.
TEST(SlidesShrinkOnLoad, DecodedSizeForEachFitCropAndTurn) {
    struct Case {
        int width, height, orientation;
        FitMode fit;
        int decodedWidth, decodedHeight;
    };
    const Case cases[] = {
        {8000, 6000, 1, FitMode::Pad, 1000, 750},    // 48 MP: an eighth
        {4000, 3000, 1, FitMode::Crop, 500, 375},    // 12 MP
        {1600, 1200, 1, FitMode::Pad, 400, 300},     // an eighth would be 200 across
        {640, 480, 1, FitMode::Pad, 320, 240},       // exactly twice
        {639, 479, 1, FitMode::Pad, 320, 240},       // a half, rounded up
        {300, 200, 1, FitMode::Pad, 300, 200},       // never enlarged
        {6000, 1500, 1, FitMode::Pad, 750, 188},     // a panorama padded: its width is what counts
        {6000, 1500, 1, FitMode::Crop, 1500, 375},   // ... cropped: its height
        {2560, 1920, 1, FitMode::Crop, 320, 240},
        {2560, 1920, 6, FitMode::Crop, 640, 480},    // turned upright it is 1920 across
        {2560, 1920, 8, FitMode::Pad, 320, 240},     // padded, its 2560 rows suffice
        {2560, 1920, 3, FitMode::Crop, 320, 240},    // upside down: the same sides
        {2560, 1600, 1, FitMode::Stretch, 320, 200}, // stretched: 100 rows, twice
        {2560, 1600, 1, FitMode::Crop, 640, 400},
        {4000, 3000, 1, FitMode::Raw, 4000, 3000},   // every pixel
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        jpegDecodedSize(c.width, c.height, c.orientation, shrinkGoal(c.fit), w, h);
        EXPECT_EQ(w, c.decodedWidth) << c.width << "x" << c.height << " orientation " << c.orientation << " fit " << int(c.fit);
        EXPECT_EQ(h, c.decodedHeight) << c.width << "x" << c.height << " orientation " << c.orientation << " fit " << int(c.fit);
    }
}

TEST(SlidesShrinkOnLoad, APhotographIsDecodedSmallAndStillMakesItsSlide) {
    constexpr int W = 1280, H = 960;
    Bytes rgb(size_t{W} * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int k = 0; k < 3; ++k)
                rgb[(size_t(y) * W + size_t(x)) * 3 + size_t(k)] = static_cast<uint8_t>((x / 5 + y / 7) * (k + 1) + k * 60);
    Bytes jpeg;
    stbi_write_jpg_to_func(collect, &jpeg, W, H, 3, rgb.data(), 95);
    Picture whole, shrunk;
    std::string error;
    ASSERT_TRUE(decodePicture(jpeg, false, whole, error)) << error;
    ASSERT_TRUE(decodePicture(jpeg, false, shrunk, error, PictureLimits{}, shrinkGoal(FitMode::Crop))) << error;
    EXPECT_EQ(whole.width, W);
    EXPECT_EQ(shrunk.width, 320);
    EXPECT_EQ(shrunk.height, 240);
    Bytes fromWhole, fromShrunk;
    fitPicture(whole, FitMode::Crop, fromWhole);
    fitPicture(shrunk, FitMode::Crop, fromShrunk);
    double sum = 0;
    for (size_t i = 0; i < fromWhole.size(); ++i) sum += std::pow(double(fromWhole[i]) - fromShrunk[i], 2);
    EXPECT_GT(10 * std::log10(255.0 * 255.0 * double(fromWhole.size()) / sum), 35.0);
}

} // namespace

namespace {

// A slide's own crop names the photograph's full-size pixels: it is read
// whole, so a crop near its far corner is still inside it.
TEST(SlidesShrinkOnLoad, ASlidesOwnCropIsInThePhotographsFullSizePixels) {
    constexpr int W = 1280, H = 960;
    Bytes rgb(size_t{W} * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int k = 0; k < 3; ++k) rgb[(size_t(y) * W + size_t(x)) * 3 + size_t(k)] = static_cast<uint8_t>(x * (k + 1) / 6 + y / 5);
    Bytes jpeg;
    stbi_write_jpg_to_func(collect, &jpeg, W, H, 3, rgb.data(), 90);
    std::string dir = scratchDirectory("SlidesShrinkCrop");
    writeFile(dir + "/photo.jpg", jpeg);
    std::string text = "title Corners\n";
    for (int i = 1; i <= 20; ++i)
        text += "slide photo.jpg\nname Corner " + std::to_string(i) + "\n" + (i == 1 ? "crop 1000 700 240 180\n" : "");
    writeFile(dir + "/manifest.txt", Bytes(text.begin(), text.end()));
    RunResult made = tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(made.status, 0) << made.err;
}

} // namespace
