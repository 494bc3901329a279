// Helpers for the graphics tests: a fresh graphics screen on the headless
// machine, and the screen read back as sets of pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "backends/headless/headless.h"
#include "gfx/video.h"
#include "platform/platform.h"

namespace gfxtest {

using Point = std::pair<int, int>; // (x, y)
using Points = std::set<Point>;

inline uint8_t* screen() { return platform::framebuffer(); }
inline uint8_t pixelAt(int x, int y) { return screen()[y * 320 + x]; }

// Every pixel that is not 0.
inline Points inked() {
    Points points;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (pixelAt(x, y) != 0) points.insert({x, y});
    return points;
}

inline Points shifted(const Points& points, int dx, int dy) {
    Points moved;
    for (auto [x, y] : points) moved.insert({x + dx, y + dy});
    return moved;
}

inline Points onScreenOnly(const Points& points) {
    Points kept;
    for (auto [x, y] : points)
        if (x >= 0 && x < 320 && y >= 0 && y < 200) kept.insert({x, y});
    return kept;
}

inline std::vector<uint8_t> snapshot() { return {screen(), screen() + platform::FramebufferBytes}; }

// A screen where neighbouring pixels differ, so any stray write shows.
inline void fillPattern() {
    for (int i = 0; i < platform::FramebufferBytes; ++i) screen()[i] = static_cast<uint8_t>(i * 7 + i / 320);
}

inline void clearScreen() { std::memset(screen(), 0, platform::FramebufferBytes); }

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::start(true, 0);
        initGraphics();
    }
};

} // namespace gfxtest
