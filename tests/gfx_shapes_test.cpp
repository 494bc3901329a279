// Rectangles and ellipses: exact outlines, the fill's row rule, clipping to the
// viewport, and exclusive-or outlines that touch each pixel once.
#include "gfx/ellipse.h"
#include "gfx/graphics_state.h"
#include "gfx/shapes.h"
#include "support/gfx_screen.h"

namespace {

using namespace gfxtest;

// Checks ellipses, filled rectangles and rectangle outlines against exact sets of points, which
// small helpers put together from rows, columns and mirrored quadrants. Where no set is worked
// out, an ellipse is checked by its symmetry or against the same ellipse drawn wholly on the
// screen and then moved and cut. Many shapes are drawn in Xor mode, where a pixel touched twice
// goes back to its old value. The shapes use the current viewport, colour and write mode, so those
// have to be set before the drawing call.
Points row(int y, int x1, int x2) {
    Points points;
    for (int x = x1; x <= x2; ++x) points.insert({x, y});
    return points;
}

Points column(int x, int y1, int y2) {
    Points points;
    for (int y = y1; y <= y2; ++y) points.insert({x, y});
    return points;
}

Points joined(std::initializer_list<Points> parts) {
    Points all;
    for (const Points& part : parts) all.insert(part.begin(), part.end());
    return all;
}

class Shapes : public GraphicsTest {};

// Drawn in Xor with colour 1: a pixel drawn twice would vanish, so an exact
// match also shows each pixel is drawn once.
struct EllipseCase {
    int16_t xc, yc, rx, ry;
    Points expected;
};

TEST_F(Shapes, EllipsesSetExactlyTheirOutline) {
    // The sign of rx does not matter: -3 gives the same outline as 3. With ry = 0 only the centre
    // is drawn whatever rx is, with rx = 0 an upright line of 2 * ry + 1 pixels, and a negative ry
    // draws nothing.
    const EllipseCase cases[] = {
        {2, 3, 1, 2, {{2, 5}, {2, 1}, {3, 4}, {1, 4}, {3, 2}, {1, 2}, {3, 3}, {1, 3}}},
        {160, 100, 3, 3, {{160, 97}, {160, 103}, {159, 97}, {161, 97}, {159, 103}, {161, 103}, {158, 98}, {162, 98},
                          {158, 102}, {162, 102}, {157, 99}, {157, 100}, {157, 101}, {163, 99}, {163, 100}, {163, 101}}},
        {160, 100, -3, 3, {{160, 97}, {160, 103}, {159, 97}, {161, 97}, {159, 103}, {161, 103}, {158, 98}, {162, 98},
                           {158, 102}, {162, 102}, {157, 99}, {157, 100}, {157, 101}, {163, 99}, {163, 100}, {163, 101}}},
        {317, 3, 2, 1, {{317, 2}, {317, 4}, {316, 2}, {318, 2}, {316, 4}, {318, 4}, {315, 3}, {319, 3}}},
        {50, 50, 7, 0, {{50, 50}}},
        {50, 50, 0, 0, {{50, 50}}},
        {50, 50, 0, 3, column(50, 47, 53)},
        {50, 50, 3, -1, {}},
    };
    setWriteMode(Xor);
    setColour(1);
    for (const EllipseCase& c : cases) {
        clearScreen();
        drawEllipse(c.xc, c.yc, c.rx, c.ry);
        EXPECT_EQ(inked(), c.expected) << c.xc << "," << c.yc << " radii " << c.rx << "," << c.ry;
        for (auto [x, y] : c.expected) EXPECT_EQ(pixelAt(x, y), 1) << x << "," << y;
    }
}

// The quadrant from the top down the right-hand side, mirrored into all four.
Points mirrored(int xc, int yc, std::initializer_list<Point> quadrant) {
    Points points;
    // Points on an axis have mirror images that coincide, and the set keeps them once. Radii (1,
    // 1) give 2 + 4 + 2 = 8 points, a ring round the centre.
    for (auto [x, y] : quadrant)
        for (int sx : {1, -1})
            for (int sy : {1, -1}) points.insert({xc + sx * x, yc + sy * y});
    return points;
}

// Radii whose decision values hit exactly 0: (3, 2) and (6, 5) in the flatter
// part (the row is kept), (6, 5) in the steeper part (the column is kept);
// (2, 4) depends on the switch between the parts.
TEST_F(Shapes, EllipseTieBreaksAndTheSwitch) {
    const EllipseCase cases[] = {
        {100, 100, 3, 2, mirrored(100, 100, {{0, 2}, {1, 2}, {2, 2}, {3, 1}, {3, 0}})},
        {100, 100, 6, 5, mirrored(100, 100, {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 4}, {5, 3}, {5, 2}, {6, 1}, {6, 0}})},
        {100, 100, 2, 4, mirrored(100, 100, {{0, 4}, {1, 3}, {2, 2}, {2, 1}, {2, 0}})},
        {100, 100, 1, 1, mirrored(100, 100, {{0, 1}, {1, 1}, {1, 0}})},
    };
    setWriteMode(Xor);
    setColour(1);
    for (const EllipseCase& c : cases) {
        clearScreen();
        drawEllipse(c.xc, c.yc, c.rx, c.ry);
        EXPECT_EQ(inked(), c.expected) << "radii " << c.rx << "," << c.ry;
    }
}

TEST_F(Shapes, LargerEllipsesAreSymmetricAndDrawnOnce) {
    setWriteMode(Xor);
    setColour(1);
    // All four sizes fit on the screen around (160, 100), so clipping cannot spoil the symmetry.
    // They cover wide, tall, very flat and very narrow shapes.
    for (auto [rx, ry] : {std::pair<int16_t, int16_t>{40, 25}, {25, 40}, {90, 3}, {1, 60}}) {
        clearScreen();
        drawEllipse(160, 100, rx, ry);
        const Points outline = inked();
        for (auto [x, y] : outline) {
            EXPECT_EQ(pixelAt(x, y), 1);
            // Mirroring about the centre (160, 100) turns x into 320 - x and y into 200 - y.
            EXPECT_TRUE(outline.count({320 - x, y}) && outline.count({x, 200 - y})) << x << "," << y;
        }
        EXPECT_TRUE(outline.count({160, 100 - ry})) << rx << "," << ry;
    }
}

TEST_F(Shapes, EllipsesLoseOnlyWhatFallsOutsideTheViewport) {
    const struct {
        int16_t left, top, right, bottom;
        int16_t xc, yc, rx, ry;
    } cases[] = {
        {0, 0, 319, 199, 0, 0, 30, 20},
        {0, 0, 319, 199, 315, 195, 12, 9},
        {100, 50, 200, 150, 2, 3, 40, 30},
        {100, 50, 200, 150, 95, 98, 10, 6},
    };
    for (const auto& c : cases) {
        // The reference ellipse needs the full screen, as the previous case may have left a
        // smaller viewport behind.
        setViewport(0, 0, 319, 199);
        clearScreen();
        drawEllipse(160, 100, c.rx, c.ry);
        Points expected;
        // The move is the difference between the centres plus the viewport's corner, because the
        // centre is given relative to the viewport. In the third case (2, 3) means screen position
        // (102, 53), so the points move by -58 and -47.
        for (auto [x, y] : shifted(inked(), c.xc - 160 + c.left, c.yc - 100 + c.top))
            if (x >= c.left && x <= c.right && y >= c.top && y <= c.bottom) expected.insert({x, y});
        clearScreen();
        setViewport(c.left, c.top, c.right, c.bottom);
        drawEllipse(c.xc, c.yc, c.rx, c.ry);
        EXPECT_EQ(inked(), expected) << c.xc << "," << c.yc;
    }
}

TEST_F(Shapes, FillRectangleNeedsTwoRowsAndClipsEachRow) {
    // The columns may be given in either order, but y2 must be greater than y1, or the call
    // returns -1 and draws nothing. A rectangle wholly outside the viewport still returns 0, so
    // the result does not tell whether anything was painted.
    const struct {
        int16_t x1, y1, x2, y2;
        int16_t result;
        Points expected;
    } cases[] = {
        {10, 20, 30, 20, -1, {}},
        {10, 21, 30, 20, -1, {}},
        {30, 20, 10, 21, 0, joined({row(20, 10, 30), row(21, 10, 30)})},
        {-5, 190, 400, 250, 0, [] {
             Points all;
             for (int y = 190; y < 200; ++y) all.merge(row(y, 0, 319));
             return all;
         }()},
        {-50, -40, -1, 100, 0, {}},
    };
    for (const auto& c : cases) {
        clearScreen();
        EXPECT_EQ(fillRectangle(c.x1, c.y1, c.x2, c.y2), c.result);
        EXPECT_EQ(inked(), c.expected) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
    clearScreen();
    setColour(6);
    fillRectangle(0, 0, 319, 199);
    // 320 * 200 pixels: a fill with both corners included reaches the last row and column.
    EXPECT_EQ(inked().size(), 64000u);
    EXPECT_EQ(pixelAt(319, 199), 6);
}

TEST_F(Shapes, RectangleOutlines) {
    // The side edges run from y1 + 1 to y2 - 1, and their ends are put in order before drawing.
    // For rows 10 and 11 that is 11 to 10, which covers both rows and touches the corners a second
    // time. For the single row 10 it is 11 to 9, which gives rows 9 to 11. An edge outside the
    // viewport is dropped, not moved to the border, so the outline round the whole screen shows
    // nothing.
    const struct {
        int16_t mode;
        int16_t x1, y1, x2, y2;
        Points expected;
    } cases[] = {
        {Xor, 7, 9, 170, 101, joined({row(9, 7, 170), row(101, 7, 170), column(7, 10, 100), column(170, 10, 100)})},
        {Xor, 170, 9, 7, 101, joined({row(9, 7, 170), row(101, 7, 170), column(7, 10, 100), column(170, 10, 100)})},
        // Two rows: the side edges cover the corners again, so in Xor they vanish.
        {Xor, 10, 10, 20, 11, joined({row(10, 11, 19), row(11, 11, 19)})},
        // One row: the side edges stick out a row above and below.
        {Copy, 10, 10, 20, 10, joined({row(10, 10, 20), column(10, 9, 11), column(20, 9, 11)})},
        {Copy, -5, -5, 330, 205, {}},
        {Copy, 300, 190, 330, 205, joined({row(190, 300, 319), column(300, 191, 199)})},
    };
    setColour(1);
    for (const auto& c : cases) {
        clearScreen();
        setWriteMode(c.mode);
        drawRectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(inked(), c.expected) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

TEST_F(Shapes, ExclusiveOrShapesDrawnTwiceRestoreTheScreen) {
    fillPattern();
    const std::vector<uint8_t> before = snapshot();
    setWriteMode(Xor);
    setColour(0x3C);
    // The shapes overlap and some run off the screen. Each pixel still gets the same changes in
    // both passes, so clipping and the fill must treat the second pass exactly like the first.
    for (int pass = 0; pass < 2; ++pass) {
        drawEllipse(2, 3, 1, 2);
        drawEllipse(160, 100, 150, 90);
        drawEllipse(0, 199, 40, 30);
        drawRectangle(7, 9, 170, 101);
        drawRectangle(-10, 150, 400, 180);
        fillRectangle(20, 20, 60, 80);
    }
    EXPECT_EQ(snapshot(), before);
}

} // namespace
