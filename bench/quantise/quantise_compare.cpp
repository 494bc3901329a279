// The slide quantiser's side of bench/quantise, on 160 by 100 pictures:
//   quantise_compare fit PHOTO OUT.png [shrunk] the photo fitted as make crops it,
//                                               from every pixel or as make reads it
//   quantise_compare slide IN.png OUT.png [auto|on|off]   the slide as shown
//   quantise_compare round6 IN.png OUT.png      colours rounded to 6 bits
//   quantise_compare measure REF.png RESULT.png prints PSNR, SSIM, colours
//   quantise_compare time IN.png                ms per slide, best of 7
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

// `shrunk`: decoded as small as the fit allows, as make reads it.
int fit(const char* photo, const char* out, bool shrunk) {
    Picture picture;
    std::string error;
    if (!loadPicture(photo, picture, error, shrunk ? shrinkGoal(FitMode::Crop) : ShrinkGoal{})) {
        std::fprintf(stderr, "%s: %s\n", photo, error.c_str());
        return 1;
    }
    std::vector<uint8_t> rgb;
    fitPicture(picture, FitMode::Crop, rgb);
    return stbi_write_png(out, 160, 100, 3, rgb.data(), 160 * 3) ? 0 : 1;
}

// SSIM over red, green and blue, averaged: 11 by 11 Gaussian windows of
// sigma 1.5, the usual constants, the window clamped at the edges.
double ssim(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    constexpr int W = 160, H = 100, R = 5;
    double weight[2 * R + 1], total = 0;
    for (int i = -R; i <= R; ++i) total += weight[i + R] = std::exp(-i * i / (2 * 1.5 * 1.5));
    for (double& w : weight) w /= total;
    const double c1 = 6.5025, c2 = 58.5225;
    double sum = 0;
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                double ma = 0, mb = 0, aa = 0, bb = 0, ab = 0;
                for (int dy = -R; dy <= R; ++dy)
                    for (int dx = -R; dx <= R; ++dx) {
                        int sx = std::clamp(x + dx, 0, W - 1), sy = std::clamp(y + dy, 0, H - 1);
                        double w = weight[dx + R] * weight[dy + R];
                        double va = a[static_cast<size_t>((sy * W + sx) * 3 + k)], vb = b[static_cast<size_t>((sy * W + sx) * 3 + k)];
                        ma += w * va, mb += w * vb, aa += w * va * va, bb += w * vb * vb, ab += w * va * vb;
                    }
                double va = aa - ma * ma, vb = bb - mb * mb, cov = ab - ma * mb;
                sum += (2 * ma * mb + c1) * (2 * cov + c2) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            }
    return sum / (3.0 * W * H);
}

size_t distinctColours(const std::vector<uint8_t>& rgb) {
    std::vector<uint32_t> packed;
    for (size_t p = 0; p + 2 < rgb.size(); p += 3) packed.push_back(uint32_t{rgb[p]} << 16 | uint32_t{rgb[p + 1]} << 8 | rgb[p + 2]);
    std::sort(packed.begin(), packed.end());
    return static_cast<size_t>(std::unique(packed.begin(), packed.end()) - packed.begin());
}

bool save(const char* path, const std::vector<uint8_t>& rgb) { return stbi_write_png(path, 160, 100, 3, rgb.data(), 160 * 3); }

// The slide make would store for the picture, as the screen shows it.
int slide(const char* in, const char* out, const char* ditherName) {
    std::vector<uint8_t> fitted;
    Dither dither = Dither::Auto;
    if (!loadRgb(in, fitted) || (ditherName && !ditherNamed(ditherName, dither))) return 1;
    SlideImage image;
    makeSlideImage(fitted, image, dither);
    return save(out, slideColours(image)) ? 0 : 1;
}

// Another quantiser's result with its colours rounded to 6 bits, as a slide
// would hold them.
int round6(const char* in, const char* out) {
    std::vector<uint8_t> rgb;
    if (!loadRgb(in, rgb)) return 1;
    for (uint8_t& c : rgb) c = expandComponent(reduceComponent(c, 6), 6);
    return save(out, rgb) ? 0 : 1;
}

// "PSNR SSIM COLOURS" of a result against the reference.
int measure(const char* reference, const char* result) {
    std::vector<uint8_t> a, b;
    if (!loadRgb(reference, a) || !loadRgb(result, b)) return 1;
    std::printf("%.3f %.5f %zu\n", psnr(a, b), ssim(a, b), distinctColours(b));
    return 0;
}

// makeSlideImage's milliseconds per picture, best of 7, in one thread.
int timeSlide(const char* in) {
    std::vector<uint8_t> fitted;
    if (!loadRgb(in, fitted)) return 1;
    SlideImage image;
    double best = 1e9;
    for (int run = 0; run < 7; ++run) {
        auto start = std::chrono::steady_clock::now();
        makeSlideImage(fitted, image);
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%.1f\n", best);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (argc == 4 && command == "fit") return fit(argv[2], argv[3], false);
    if (argc == 5 && command == "fit" && std::string(argv[4]) == "shrunk") return fit(argv[2], argv[3], true);
    if ((argc == 4 || argc == 5) && command == "slide") return slide(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    if (argc == 4 && command == "round6") return round6(argv[2], argv[3]);
    if (argc == 4 && command == "measure") return measure(argv[2], argv[3]);
    if (argc == 3 && command == "time") return timeSlide(argv[2]);
    std::fprintf(stderr, "usage: quantise_compare fit PHOTO OUT.png [shrunk] | slide IN.png OUT.png [auto|on|off] |\n"
                         "       round6 IN.png OUT.png | measure REFERENCE.png RESULT.png | time IN.png\n");
    return 2;
}
