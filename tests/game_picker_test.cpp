// The picker's drawing in-process: the exclusive-or arrow against its
// picture, and button bevels drawn with the arrow lifted off and put back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "backends/headless/headless.h"
#include "gfx/video.h"
#include "input/mouse.h"
#include "platform/platform.h"
#include "screens/control_mode.h"
#include "screens/mouse_picker.h"
#include "screens/picker.h"
#include "screens/pointer.h"
#include "support/arrow.h"

namespace {

uint8_t* screen() { return platform::framebuffer(); }
uint8_t pattern(int x, int y) { return static_cast<uint8_t>(x * 7 + y * 3); }

void fillPattern() {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen()[y * 320 + x] = pattern(x, y);
}

// The screen as it should be with an arrow at (ax, ay) over `under`.
uint8_t withArrow(int x, int y, int ax, int ay, uint8_t under) {
    return static_cast<uint8_t>(under ^ arrowValue(x, y, ax, ay));
}

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        headless::start(true, 0);
        initGraphics();
        controlMode = KeyboardControl;
    }
};

TEST_F(Picker, ArrowIsItsPictureAndASecondDrawingRemovesIt) {
    fillPattern();
    xorPointer(100, 50);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(screen()[y * 320 + x], withArrow(x, y, 100, 50, pattern(x, y))) << x << "," << y;
    xorPointer(100, 50);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(screen()[y * 320 + x], pattern(x, y)) << x << "," << y;
}

struct Edges {
    int left, top, right, bottom;
};

// Top and left edges in `first`, bottom (from left + 1) and right in `second`.
uint8_t bevelPixel(int x, int y, Edges e, uint8_t first, uint8_t second, uint8_t otherwise) {
    if (x < e.left || x > e.right || y < e.top || y > e.bottom) return otherwise;
    if (x == e.right || (y == e.bottom && x > e.left)) return second;
    if (y == e.top || x == e.left) return first;
    return otherwise;
}

void expectBevel(Edges e, uint8_t first, uint8_t second, int ax, int ay, const char* what) {
    for (int y = 115; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t want = withArrow(x, y, ax, ay, bevelPixel(x, y, e, first, second, 13));
            ASSERT_EQ(screen()[y * 320 + x], want) << what << " at " << x << "," << y;
        }
}

TEST_F(Picker, BevelsSinkAndRiseUnderTheArrow) {
    std::memset(screen(), 13, platform::FramebufferBytes);
    // The keyboard arrow on button 11, its lower part over the bottom edge.
    keyPointer = {157, 145};
    xorPointer(157, 145);
    drawButtonBevel(2, 2, 11, 8, 14);
    expectBevel({108, 140, 210, 150}, 8, 14, 157, 145, "sunken 11");
    drawButtonBevel(2, 2, 11, 14, 8);
    expectBevel({108, 140, 210, 150}, 14, 8, 157, 145, "raised 11");
}

TEST_F(Picker, Button21SplitsOnlyUnderMouseControl) {
    struct Case {
        int16_t mode, code;
        Edges edges;
    } cases[] = {
        {KeyboardControl, 22, {211, 184, 313, 194}},
        {MouseControl, 21, {211, 184, 262, 194}},
        {MouseControl, 22, {263, 184, 313, 194}},
    };
    for (const Case& c : cases) {
        std::memset(screen(), 13, platform::FramebufferBytes);
        controlMode = c.mode;
        keyPointer = {260, 189};
        mouseState.x = 470; // the mouse arrow at pixel (235, 186)
        mouseState.y = 186;
        int ax = c.mode == MouseControl ? 235 : 260, ay = c.mode == MouseControl ? 186 : 189;
        xorPointer(static_cast<int16_t>(ax), static_cast<int16_t>(ay));
        drawButtonBevel(3, 6, c.code, 8, 14);
        expectBevel(c.edges, 8, 14, ax, ay, c.mode == MouseControl ? "mouse" : "keyboard");
    }
}

// The page taps a board button at the middle it is given: there the mouse
// picker finds that very button, inside the driver's limits, for every answer,
// Info and Start.
TEST(BoardChoices, EachButtonsMiddleHitsThatButton) {
    for (int16_t code = 1; code <= SelectStart; ++code) {
        BoardPoint middle = mouseMiddleOf(code);
        EXPECT_EQ(mouseHit(middle.x, middle.y).code, code) << "button " << code;
        // A tap on the screen pixel there: the driver's position of its column.
        EXPECT_EQ(mouseHit(static_cast<int16_t>(middle.x / 2 * 2), middle.y).code, code) << "button " << code;
        EXPECT_TRUE(middle.x >= 14 && middle.x <= 606 && middle.y >= 123 && middle.y <= 189)
            << "button " << code << " at " << middle.x << "," << middle.y;
    }
}

} // namespace
