// Where the window puts the picture: the largest 4:3 rectangle that fits,
// centred, for window sizes worked out by hand.
#include <gtest/gtest.h>

#include "backends/sdl/scale.h"

namespace {

TEST(WindowLayout, LargestFourByThreeRectangleCentred) {
    struct Case {
        int width, height;
        sdlwindow::Placement want;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},      // the first window: exactly 4:3
        {1280, 1024, {0, 32, 1280, 960}},  // full screen on a 5:4 screen: bars above and below
        {1000, 600, {100, 0, 800, 600}},   // wide: bars left and right
        {640, 700, {0, 110, 640, 480}},    // tall
        {321, 241, {0, 0, 321, 240}},      // 321 * 3 / 4 rounds down to 240, which fits
        {1921, 1080, {240, 0, 1440, 1080}}, // 481 pixels of bars: the odd one goes right
        {0, 0, {0, 0, 0, 0}},              // a window not yet sized
    };
    for (const Case& c : cases) {
        sdlwindow::Placement got = sdlwindow::placePicture(c.width, c.height);
        EXPECT_EQ(got.x, c.want.x) << c.width << "x" << c.height;
        EXPECT_EQ(got.y, c.want.y) << c.width << "x" << c.height;
        EXPECT_EQ(got.w, c.want.w) << c.width << "x" << c.height;
        EXPECT_EQ(got.h, c.want.h) << c.width << "x" << c.height;
    }
}

} // namespace
