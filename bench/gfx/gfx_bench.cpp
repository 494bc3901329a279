// What the screens cost to draw: a full-screen fill, a thousand lines that
// mostly need clipping, and a 30-character string in each text style.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "backends/headless/headless.h"
#include "gfx/ellipse.h"
#include "gfx/graphics_state.h"
#include "gfx/line_clip.h"
#include "gfx/shapes.h"
#include "gfx/text.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "platform/platform.h"

namespace {

// Resets the simulated machine, with a mouse, its clock at 0 and no script loaded. The benchmarks
// call it ahead of their timed loops, so its cost is not measured.
void freshScreen() {
    headless::start(true, 0);
    initGraphics();
}

struct Line {
    int16_t x1, y1, x2, y2;
};

// Ends spread 100 pixels beyond every edge, so most lines are cut on one or both.
std::array<Line, 1000> clippedLines() {
    std::array<Line, 1000> lines{};
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // The steps wrap at 32 bits, and a fixed seed gives the same lines on each run. The upper
        // half is used because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        // Unsigned arithmetic: a remainder of 0 wraps below zero and the cast brings it back as
        // -100. A range of 520 thus gives -100 to 419.
        return static_cast<int16_t>((seed >> 16) % static_cast<uint32_t>(range) - 100);
    };
    for (Line& line : lines) line = {next(520), next(400), next(520), next(400)};
    return lines;
}

void fullScreenFill(benchmark::State& state) {
    freshScreen();
    int16_t colour = 0;
    for (auto _ : state) {
        // Cycles through 1 to 255 and then 0, so each fill changes the pixels.
        setColour(colour = static_cast<int16_t>((colour + 1) & 255));
        fillRectangle(0, 0, 319, 199);
        benchmark::DoNotOptimize(platform::framebuffer()[32000]);
    }
    state.SetBytesProcessed(state.iterations() * platform::FramebufferBytes);
}
BENCHMARK(fullScreenFill);

void thousandClippedLines(benchmark::State& state) {
    freshScreen();
    setWriteMode(static_cast<int16_t>(state.range(0)));
    const std::array<Line, 1000> lines = clippedLines();
    for (auto _ : state) {
        for (const Line& line : lines) drawLine(line.x1, line.y1, line.x2, line.y2);
        benchmark::DoNotOptimize(platform::framebuffer()[32000]);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(thousandClippedLines)->ArgName("mode")->Arg(Copy)->Arg(Xor);

// upright, opaque, height
void thirtyCharacters(benchmark::State& state) {
    freshScreen();
    setTextStyle(static_cast<int16_t>(state.range(0)), static_cast<int16_t>(state.range(1)),
                 static_cast<int16_t>(state.range(2)));
    const char* text = "THE QUICK BROWN FOX JUMPS OVER";
    for (auto _ : state) {
        drawString(24, 90, text);
        // Row 90, column 40, in the top row of the text.
        benchmark::DoNotOptimize(platform::framebuffer()[90 * 320 + 40]);
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
// Four chosen combinations, not the full cross: text that is not upright is timed only opaque at
// height 16.
BENCHMARK(thirtyCharacters)->ArgNames({"upright", "opaque", "height"})->Args({1, 0, 8})->Args({1, 1, 8})->Args({1, 0, 16})->Args({0, 1, 16});

// One iteration draws all three, so the time reported is their sum.
void smallEllipses(benchmark::State& state) {
    freshScreen();
    for (auto _ : state) {
        drawEllipse(2, 3, 1, 2);
        drawEllipse(317, 3, 1, 2);
        drawEllipse(160, 100, 150, 90);
    }
}
BENCHMARK(smallEllipses);

} // namespace
