// The four line rasterisers in screen coordinates: one Bresenham walk, drawn
// from the left end so a line gives the same pixels whichever end comes first.
// Only the pixels of the line that lie on the screen are drawn.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "gfx/rasterise.h"

#include "gfx/pixel_ops.h"

namespace {

using gfx::ScreenHeight;
using gfx::ScreenWidth;

template <class Op>
void verticalLine(int32_t x, int32_t y1, int32_t y2, uint8_t colour) {
    if (x < 0 || x >= ScreenWidth) return;
    int32_t top = std::max(std::min(y1, y2), int32_t{0});
    int32_t bottom = std::min(std::max(y1, y2), ScreenHeight - 1);
    uint8_t* pixel = platform::framebuffer() + x;
    for (int32_t y = top; y <= bottom; ++y) Op::apply(pixel[y * ScreenWidth], colour);
}

template <class Op>
void horizontalLine(int32_t y, int32_t left, int32_t right, uint8_t colour) {
    if (y < 0 || y >= ScreenHeight) return;
    left = std::max(left, int32_t{0});
    right = std::min(right, ScreenWidth - 1);
    if (left > right) return;
    uint8_t* row = platform::framebuffer() + y * ScreenWidth;
    if constexpr (std::is_same_v<Op, gfx::CopyOp>) {
        std::memset(row + left, colour, static_cast<size_t>(right - left + 1));
    } else {
        for (int32_t x = left; x <= right; ++x) Op::apply(row[x], colour);
    }
}

// A slanted line from its left end (x, y), dx and dy both at least 1. The walk
// keeps one running byte position; `Guarded` also tests each point against the
// screen, needed only when an end lies off it.
template <class Op, bool Guarded>
void slantedLine(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t rowStep, uint8_t colour) {
    const bool xMajor = dy <= dx;
    const int32_t major = xMajor ? dx : dy;
    const int32_t minor = xMajor ? dy : dx;
    const int32_t majorX = xMajor ? 1 : 0, majorY = xMajor ? 0 : rowStep;
    const int32_t minorX = xMajor ? 0 : 1, minorY = xMajor ? rowStep : 0;
    const int32_t majorMove = majorY * ScreenWidth + majorX;
    const int32_t minorMove = minorY * ScreenWidth + minorX;
    const int32_t straight = 2 * minor, diagonal = 2 * minor - 2 * major;
    int32_t d = 2 * minor - major;
    int32_t position = y * ScreenWidth + x;
    uint8_t* screen = platform::framebuffer();
    for (int32_t n = 0; n <= major; ++n) {
        if (!Guarded || gfx::onScreen(x, y)) Op::apply(screen[position], colour);
        position += majorMove;
        x += majorX;
        y += majorY;
        if (d < 0) {
            d += straight;
        } else {
            d += diagonal;
            position += minorMove;
            x += minorX;
            y += minorY;
        }
    }
}

template <class Op>
void rasterise(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    const uint8_t ink = gfx::colourByte(colour);
    int32_t ax = x1, ay = y1, bx = x2, by = y2;
    int32_t dx = bx - ax;
    if (dx == 0) return verticalLine<Op>(ax, ay, by, ink);
    if (dx < 0) {
        dx = -dx;
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    int32_t dy = by - ay;
    if (dy == 0) return horizontalLine<Op>(ay, ax, bx, ink);
    int32_t rowStep = 1;
    if (dy < 0) {
        dy = -dy;
        rowStep = -1;
    }
    if (gfx::onScreen(ax, ay) && gfx::onScreen(bx, by)) return slantedLine<Op, false>(ax, ay, dx, dy, rowStep, ink);
    // Every point lies in the box the two ends span: skip lines that miss the screen.
    if (bx < 0 || ax >= ScreenWidth || std::max(ay, by) < 0 || std::min(ay, by) >= ScreenHeight) return;
    slantedLine<Op, true>(ax, ay, dx, dy, rowStep, ink);
}

} // namespace

void copyLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) { rasterise<gfx::CopyOp>(x1, y1, x2, y2, colour); }
void xorLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) { rasterise<gfx::XorOp>(x1, y1, x2, y2, colour); }
void orLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) { rasterise<gfx::OrOp>(x1, y1, x2, y2, colour); }
void andLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) { rasterise<gfx::AndOp>(x1, y1, x2, y2, colour); }
