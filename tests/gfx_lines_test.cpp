// Pixels and lines: the rasterisers' exact pixels and tie-breaks, clipping by
// region codes, write modes, and the drawing-state setters.
#include "gfx/graphics_state.h"
#include "gfx/line_clip.h"
#include "gfx/pixels.h"
#include "gfx/rasterise.h"
#include "support/gfx_screen.h"

namespace {

using namespace gfxtest;

// Checks single pixels and lines by drawing on the framebuffer and comparing the set of inked
// points with a worked or separately drawn one. The rasterisers take screen coordinates and a
// colour, while drawLine and putPixel work relative to the viewport with its clipping, and
// drawLine also uses the current colour and write mode. The exact rasteriser cases come first
// because copyLine then serves as the reference for the clipping tests. Viewport, colour and write
// mode are shared state that the calls leave changed.
struct LineCase {
    int16_t x1, y1, x2, y2;
    Points expected;
};

// The pixels must not depend on which end is given first, so some lines appear in both directions.
// From (3, 0) to (0, 9) the line moves a third of a column per row: row 8 is at 0.33 and stays in
// column 0, row 7 is at 0.67 and goes to column 1.
const LineCase rasterCases[] = {
    {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {5, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}}, // a tie steps diagonally
    {3, 0, 0, 9, {{0, 9}, {0, 8}, {1, 7}, {1, 6}, {1, 5}, {2, 4}, {2, 3}, {2, 2}, {3, 1}, {3, 0}}},
    {0, 9, 3, 0, {{0, 9}, {0, 8}, {1, 7}, {1, 6}, {1, 5}, {2, 4}, {2, 3}, {2, 2}, {3, 1}, {3, 0}}},
    {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {7, 7, 7, 7, {{7, 7}}},
    {4, 7, 4, 3, {{4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}}},
    {9, 5, 6, 5, {{6, 5}, {7, 5}, {8, 5}, {9, 5}}},
    {319, 199, 319, 199, {{319, 199}}},
};

using Rasteriser = void (*)(int16_t, int16_t, int16_t, int16_t, int16_t);
const Rasteriser rasterisers[] = {copyLine, xorLine, orLine, andLine};

class Lines : public GraphicsTest {};

TEST_F(Lines, RasterisersSetExactlyTheLinePixels) {
    for (const LineCase& c : rasterCases) {
        // andLine is left out because on a cleared screen it has no bits to keep and its pixels
        // would not show.
        for (Rasteriser line : {copyLine, xorLine, orLine}) {
            clearScreen();
            line(c.x1, c.y1, c.x2, c.y2, 9);
            EXPECT_EQ(inked(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        }
    }
}

struct ClipCase {
    int16_t x1, y1, x2, y2;
    bool drawn;
    int16_t ex1, ey1, ex2, ey2; // the copyLine it must equal
};

// Each end is moved from its own position. For (203, 116) to (373, 235), the right limit gives 235
// - 54 * 119 / 170 = 235 - 37 = 198, which is already inside. Taking the bottom first would end on
// another row. From (-2, 1) to (1, -1), the left limit gives 1 - 4 / 3 = 0, so one pixel remains;
// rounding down would give -1 and lose it.
const ClipCase clipCases[] = {
    {-10, 50, 330, 60, true, 0, 50, 319, 60},
    {-20, -20, 339, 219, true, 10, 0, 309, 199},
    {-1, 1, 1, -1, true, 0, 0, 0, 0},
    {-2, 1, 1, -1, true, 0, 0, 0, 0},
    {100, -50, 100, 250, true, 100, 0, 100, 199},
    {-40, 120, 400, 120, true, 0, 120, 319, 120},
    {20, 30, 200, 150, true, 20, 30, 200, 150}, // inside: untouched
    {203, 116, 373, 235, true, 203, 116, 319, 198}, // right before bottom
    {8, 231, 373, -28, true, 53, 199, 319, 10},     // quotients truncate toward zero
    {-3, 1, 1, -2, false, 0, 0, 0, 0},
    {-10, 5, 5, -10, false, 0, 0, 0, 0},
    {-5, -5, -1, 300, false, 0, 0, 0, 0},
    {330, 10, 400, 150, false, 0, 0, 0, 0},
};

TEST_F(Lines, DrawLineClipsToTheViewport) {
    for (const ClipCase& c : clipCases) {
        // For a line that must be rejected this stays empty, so one stray pixel fails the case.
        Points expected;
        if (c.drawn) {
            clearScreen();
            copyLine(c.ex1, c.ey1, c.ex2, c.ey2, 15);
            expected = inked();
        }
        clearScreen();
        drawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(inked(), expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(Lines, DrawLineIsRelativeToASmallerViewport) {
    ASSERT_EQ(setViewport(10, 20, 60, 90), 0);
    setColour(4);
    // The viewport is 50 wide and 70 high, both limits included. Row 7 becomes screen row 20 + 7 =
    // 27, and the ends are cut to columns 10 and 60.
    drawLine(-5, 7, 100, 7); // W = 50
    drawLine(3, -9, 3, 500); // H = 70
    Points expected;
    for (int x = 10; x <= 60; ++x) expected.insert({x, 27});
    for (int y = 20; y <= 90; ++y) expected.insert({13, y});
    EXPECT_EQ(inked(), expected);
    EXPECT_EQ(pixelAt(13, 27), 4);
}

TEST_F(Lines, WriteModesCombineWithTheScreen) {
    const struct {
        int16_t mode;
        // The values follow from the bits: 0x5A ^ 0x0F = 0x55, 0x5A | 0x0F = 0x5F and 0x5A & 0x0F
        // = 0x0A. Mode 7 is none of the four; it is stored and read back as given but draws like
        // Copy.
        uint8_t result; // of 0x5A under colour 0x0F
    } modes[] = {{Copy, 0x0F}, {Xor, 0x55}, {Or, 0x5F}, {And, 0x0A}, {7, 0x0F}};
    for (const auto& m : modes) {
        std::memset(screen(), 0x5A, platform::FramebufferBytes);
        setWriteMode(m.mode);
        EXPECT_EQ(getWriteMode(), m.mode);
        setColour(0x0F);
        // A sloping, an upright and a level line are drawn, so the mode is checked for each
        // direction.
        drawLine(10, 10, 40, 20);
        drawLine(50, 5, 50, 9);
        drawLine(60, 3, 70, 3);
        putPixel(100, 100, 0x10F); // only the low 8 bits count
        for (auto [x, y] : std::initializer_list<Point>{{10, 10}, {40, 20}, {50, 7}, {65, 3}, {100, 100}})
            EXPECT_EQ(pixelAt(x, y), m.result) << "mode " << m.mode << " at " << x << "," << y;
        // The sloping line drops one row in three columns, so at x = 11 it is still on row 10 and
        // this neighbour keeps the background.
        EXPECT_EQ(pixelAt(11, 11), 0x5A) << "mode " << m.mode;
    }
}

// Lines that cross change a shared pixel more than once in a pass, but the second pass repeats the
// same changes and they cancel out in any order.
TEST_F(Lines, DrawingTwiceByExclusiveOrRestoresTheScreen) {
    fillPattern();
    const std::vector<uint8_t> before = snapshot();
    for (int pass = 0; pass < 2; ++pass) {
        xorLine(0, 0, 319, 199, 0xFF);
        xorLine(300, 3, 12, 190, 0x21);
        xorLine(5, 100, 5, 20, 0x42);
        xorLine(0, 50, 319, 50, 0x18);
        xorLine(160, 0, 170, 199, 0x81);
        xorPixel(17, 33, 0x77);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Lines, PutPixelKeepsInsideTheViewport) {
    ASSERT_EQ(setViewport(10, 10, 20, 30), 0);
    // The limits are inclusive: with W = 10 and H = 20 this is the last pixel inside, at screen
    // position (20, 30). The calls below it each go one step too far on one side.
    putPixel(10, 20, 3); // (W, H)
    putPixel(11, 0, 3);
    putPixel(-1, 0, 3);
    putPixel(0, 21, 3);
    putPixel(0, -1, 3);
    EXPECT_EQ(inked(), (Points{{20, 30}}));
    // getPixel takes viewport coordinates and readPixel screen coordinates, so both read the same
    // pixel here.
    EXPECT_EQ(getPixel(10, 20), 3);
    EXPECT_EQ(readPixel(20, 30), 3);
}

TEST_F(Lines, ViewportAndColourRejectBadValues) {
    const struct {
        int16_t left, top, right, bottom;
        int16_t result;
    } viewports[] = {
        {0, 0, 0, 199, -1}, {10, 5, 10, 50, -1}, {0, 0, 320, 199, -1}, {-1, 0, 100, 100, -1},
        {0, 50, 100, 40, -1}, {0, 0, 100, 200, -1}, {0, -1, 100, 100, -1}, {10, 10, 20, 20, 0},
    };
    for (const auto& v : viewports) {
        // Starting each case from the full screen gives a rejected call a known viewport to leave
        // untouched.
        setViewport(0, 0, 319, 199);
        EXPECT_EQ(setViewport(v.left, v.top, v.right, v.bottom), v.result) << v.left << "," << v.top << "," << v.right << "," << v.bottom;
        const Viewport kept = v.result == 0 ? Viewport{v.left, v.top, v.right, v.bottom} : Viewport{0, 0, 319, 199};
        EXPECT_EQ(graphicsState.viewport.left, kept.left);
        EXPECT_EQ(graphicsState.viewport.top, kept.top);
        EXPECT_EQ(graphicsState.viewport.right, kept.right);
        EXPECT_EQ(graphicsState.viewport.bottom, kept.bottom);
    }
    // Neither the accepted nor the rejected viewports may disturb the drawing colour.
    EXPECT_EQ(getColour(), 15);
    EXPECT_EQ(setColour(256), -1);
    EXPECT_EQ(setColour(-1), -1);
    EXPECT_EQ(getColour(), 15);
    EXPECT_EQ(setColour(255), 0);
    EXPECT_EQ(getColour(), 255);
}

// Off-screen ends: only the on-screen pixels of the same line are drawn, found
// by drawing the line moved wholly onto the screen and moving it back.
TEST_F(Lines, PrimitivesDropWhatFallsOffTheScreen) {
    // The offsets dx and dy must bring the whole line onto the screen. The first case is drawn at
    // x = 290 to 310, moved back to 310 to 330, and cut to 310 to 319.
    const struct {
        int16_t x1, y1, x2, y2, dx, dy;
    } cases[] = {
        {310, 5, 330, 5, -20, 0},    {315, 0, 325, 4, -10, 0},   {-6, 10, 4, 30, 6, 0},
        {0, -3, 10, 5, 0, 3},        {50, 195, 58, 215, 0, -20}, {300, 190, 330, 205, -20, -10},
        {318, 100, 318, 100, 0, 0},  {-8, 40, -8, 60, 10, 0},    {100, -5, 100, 3, 0, 5},
    };
    for (const auto& c : cases) {
        for (Rasteriser line : rasterisers) {
            clearScreen();
            auto moved = [](int16_t v, int16_t by) { return static_cast<int16_t>(v + by); };
            copyLine(moved(c.x1, c.dx), moved(c.y1, c.dy), moved(c.x2, c.dx), moved(c.y2, c.dy), 1);
            const Points expected = onScreenOnly(shifted(inked(), -c.dx, -c.dy));
            // andLine can only clear bits, so it starts from 0xFF and draws with 0xFE, which
            // changes each touched pixel to 0xFE. The others start from 0 and set bit 0.
            std::memset(screen(), line == andLine ? 0xFF : 0, platform::FramebufferBytes);
            line(c.x1, c.y1, c.x2, c.y2, line == andLine ? 0xFE : 1);
            Points changed;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    if (pixelAt(x, y) != (line == andLine ? 0xFF : 0)) changed.insert({x, y});
            EXPECT_EQ(changed, expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        }
    }
}

TEST_F(Lines, FarOffEndsAreSafe) {
    // The ends are 65535 apart on both axes, more than an int16_t can hold, so the differences
    // need a wider type to give the exact diagonal.
    copyLine(-32768, -32768, 32767, 32767, 2); // the main diagonal crosses the screen
    Points diagonal;
    for (int i = 0; i < 200; ++i) diagonal.insert({i, i});
    EXPECT_EQ(inked(), diagonal);

    clearScreen();
    // These lines and pixels miss the screen entirely, some by a single column or row: y = 200 is
    // just below the last row, and x = 320 just right of the last column.
    xorLine(-32768, 32767, -32767, -32768, 2);
    orLine(400, -300, 32000, 32000, 2);
    copyLine(-32768, 200, 32767, 200, 2);
    copyPixel(320, 0, 2);
    xorPixel(-1, 1, 2);
    andPixel(0, 200, 2);
    orPixel(-32768, -32768, 2);
    EXPECT_TRUE(inked().empty());
    EXPECT_EQ(readPixel(320, 0), 0);
    EXPECT_EQ(readPixel(-1, 5), 0);

    // Ends 65 535 apart wrap in the clip arithmetic; whatever is drawn stays on the screen.
    drawLine(-32768, -32768, 32767, 32767);
    drawLine(-32768, 32767, 32767, -32768);
    drawLine(32767, 100, -32768, 101);
}

} // namespace
