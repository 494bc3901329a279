// Measures the slide quantiser on photographs and compares it with other
// quantisers' results, by PSNR against the fitted 24-bit picture.
//   quantise_compare fit PHOTO OUT.png       the photo cropped to 160 by 100
//   quantise_compare compare FITTED.png [NAME=RESULT.png ...]
// `compare` prints one table row: the picture, the slide quantiser's PSNR as
// stored in a slide (6-bit palette, as the display shows it) and with an
// 8-bit palette, its time per picture in milliseconds (best of 7), then for
// each other result its PSNR as it is and with its colours rounded to 6 bits.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "pipeline/fit.h"
#include "commands/make_slides.h"
#include "pipeline/quantise.h"
#include "pipeline/slide_image.h"

namespace {

bool loadRgb(const std::string& path, std::vector<uint8_t>& rgb) {
    int w = 0, h = 0, n = 0;
    uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data || w != 160 || h != 100) {
        std::fprintf(stderr, "%s: not a 160 by 100 picture\n", path.c_str());
        if (data) stbi_image_free(data);
        return false;
    }
    rgb.assign(data, data + 160 * 100 * 3);
    stbi_image_free(data);
    return true;
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    double mse = sum / static_cast<double>(a.size());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

std::vector<uint8_t> slideColours(const SlideImage& slide) {
    std::vector<uint8_t> rgb;
    for (uint8_t index : slide.image)
        for (int k = 0; k < 3; ++k) rgb.push_back(expandComponent(slide.palette[3 * index + k], 6));
    return rgb;
}

std::vector<uint8_t> quantisedColours(const Quantised& q) {
    std::vector<uint8_t> rgb;
    for (uint8_t index : q.indices)
        for (int k = 0; k < 3; ++k) rgb.push_back(q.palette[index][k]);
    return rgb;
}

int fit(const char* photo, const char* out) {
    Picture picture;
    std::string error;
    if (!loadPicture(photo, picture, error)) {
        std::fprintf(stderr, "%s: %s\n", photo, error.c_str());
        return 1;
    }
    std::vector<uint8_t> rgb;
    fitPicture(picture, FitMode::Crop, rgb);
    return stbi_write_png(out, 160, 100, 3, rgb.data(), 160 * 3) ? 0 : 1;
}

int compare(int argc, char** argv) {
    std::vector<uint8_t> fitted;
    if (!loadRgb(argv[2], fitted)) return 1;
    SlideImage slide;
    double best = 1e9;
    for (int run = 0; run < 7; ++run) {
        auto start = std::chrono::steady_clock::now();
        makeSlideImage(fitted, slide);
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Quantised eightBit;
    quantise(fitted.data(), 160, 100, 240, 8, eightBit);
    std::string name = argv[2];
    name = name.substr(name.find_last_of('/') + 1);
    std::printf("| %s | %.2f | %.2f | %.1f", name.c_str(), psnr(fitted, slideColours(slide)),
                psnr(fitted, quantisedColours(eightBit)), best);
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        std::vector<uint8_t> other;
        if (!loadRgb(arg.substr(arg.find('=') + 1), other)) return 1;
        std::vector<uint8_t> shown = other;
        for (uint8_t& c : shown) c = expandComponent(reduceComponent(c, 6), 6);
        std::printf(" | %.2f | %.2f", psnr(fitted, other), psnr(fitted, shown));
    }
    std::printf(" |\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "fit") return fit(argv[2], argv[3]);
    if (argc >= 3 && std::string(argv[1]) == "compare") return compare(argc, argv);
    std::fprintf(stderr, "usage: quantise_compare fit PHOTO OUT.png | compare FITTED.png [NAME=RESULT.png ...]\n");
    return 2;
}
