// One present's cost, in a real window (the first window, 960 by 720 on the
// benchmark's display): the whole picture converted through the DAC and sent;
// a slide's palette; a sparkle's frame. Each is timed from an idle display, as
// a present at most once a refresh finds it, up to the present's return; the
// display's own scaling is timed apart, as is the fit that the program does
// itself where the display cannot scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "backends/sdl/present.h"
#include "backends/sdl/scale.h"
#include "backends/sdl/xscale.h"
#include "platform/platform.h"

namespace {

// The program's own time for one present: the display has finished the last one.
void timePresent(benchmark::State& state) {
    sdlwindow::waitForDisplay();
    auto start = std::chrono::steady_clock::now();
    sdlwindow::presentNow(false);
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count());
}

void paintTestPicture() {
    uint8_t* screen = platform::framebuffer();
    for (int i = 0; i < platform::FramebufferBytes; ++i) screen[i] = static_cast<uint8_t>(i * 7 + i / 320);
}

// Register 90 is used all over the test picture: a new level of it changes every part.
void changeRegisterUsedEverywhere(uint8_t& level) {
    platform::setDacRegister(90, level, level, level);
    level = static_cast<uint8_t>((level + 1) & 63);
}

// The worst case: a register that every part of the picture uses changes, so
// the whole window is converted, fitted and sent again.
void presentWholePicture(benchmark::State& state) {
    platform::setVideoMode(platform::GraphicsMode);
    paintTestPicture();
    uint8_t level = 0;
    for (auto _ : state) {
        changeRegisterUsedEverywhere(level);
        timePresent(state);
    }
}
BENCHMARK(presentWholePicture)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same, until the display has shown it: its scaling into the window included.
void presentWholePictureShown(benchmark::State& state) {
    platform::setVideoMode(platform::GraphicsMode);
    paintTestPicture();
    uint8_t level = 0;
    for (auto _ : state) {
        changeRegisterUsedEverywhere(level);
        sdlwindow::presentNow(false);
        sdlwindow::waitForDisplay();
    }
}
BENCHMARK(presentWholePictureShown)->Unit(benchmark::kMicrosecond);

// A turn's slide: registers 16 to 255 loaded in one block, shown in the
// 160 by 100 slide window of a board drawn in the interface colours.
void presentSlidePalette(benchmark::State& state) {
    platform::setVideoMode(platform::GraphicsMode);
    uint8_t* screen = platform::framebuffer();
    std::memset(screen, 13, platform::FramebufferBytes);
    for (int y = 9; y <= 108; ++y)
        for (int x = 10; x <= 169; ++x) screen[y * 320 + x] = static_cast<uint8_t>(16 + (x + y) % 240);
    sdlwindow::presentNow(true);
    uint8_t palette[768];
    int slide = 0;
    for (auto _ : state) {
        for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i + slide) & 63);
        slide = (slide + 1) % 20;
        platform::setDacRange(16, 240, palette + 48);
        timePresent(state);
    }
}
BENCHMARK(presentSlidePalette)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame of a sparkle: a 13 by 13 corner of the picture changed.
void presentSparkleFrame(benchmark::State& state) {
    platform::setVideoMode(platform::GraphicsMode);
    paintTestPicture();
    sdlwindow::presentNow(true);
    uint8_t colour = 0;
    for (auto _ : state) {
        uint8_t* screen = platform::framebuffer();
        for (int y = 23; y <= 35; ++y) std::memset(screen + y * 320 + 73, colour, 13);
        colour = static_cast<uint8_t>(colour ^ 15);
        timePresent(state);
    }
}
BENCHMARK(presentSparkleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The fit the program does itself where the display cannot scale, into memory: the picture at `width` by `height`.
void fitWholePicture(benchmark::State& state) {
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint32_t>(i * 0x010203);
    paintTestPicture();
    for (auto _ : state) {
        sdlwindow::fitPicture(platform::framebuffer(), colours, out.data(), width * 4, width, height,
                              {0, 0, 319, 199});
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(fitWholePicture)->Args({960, 720})->Args({1440, 1080})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
