// Time of one slide picture: quantising a fitted 160 by 100 picture, and
// fitting a large picture first. The pictures are made here (gradients with
// noise, far more than 240 colours); run.sh measures real photographs.
#include <benchmark/benchmark.h>

#include "pipeline/fit.h"
#include "pipeline/slide_image.h"

namespace {

Picture madePicture(int width, int height) {
    Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 3)};
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / width);
            p[1] = static_cast<uint8_t>(y * 255 / height);
            p[2] = static_cast<uint8_t>(96 + (x * y) % 64 + (noise >> 28));
        }
    return picture;
}

void quantiseSlide(benchmark::State& state) {
    std::vector<uint8_t> rgb = madePicture(160, 100).rgb;
    SlideImage slide;
    for (auto _ : state) {
        makeSlideImage(rgb, slide);
        benchmark::DoNotOptimize(slide.image[0]);
    }
}
BENCHMARK(quantiseSlide)->Unit(benchmark::kMillisecond);

void fitAndQuantise(benchmark::State& state) {
    Picture picture = madePicture(1600, 1200);
    std::vector<uint8_t> rgb;
    SlideImage slide;
    for (auto _ : state) {
        fitPicture(picture, FitMode::Pad, rgb);
        makeSlideImage(rgb, slide);
        benchmark::DoNotOptimize(slide.image[0]);
    }
}
BENCHMARK(fitAndQuantise)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
