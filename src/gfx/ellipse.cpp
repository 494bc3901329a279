// Ellipse outlines by the midpoint method: one quadrant in two regions, each
// point mirrored into the other three through the clipped putPixel.
#include "gfx/ellipse.h"

#include "gfx/graphics_state.h"
#include "gfx/pixels.h"

namespace {

// The decision arithmetic is 32-bit for the radii the screens use; it is held
// wider so that no radius a caller passes can overflow it.
using Wide = int64_t;

void plotMirrored(int16_t xc, int16_t yc, Wide x, Wide y) {
    const int16_t colour = graphicsState.colour;
    const auto right = static_cast<int16_t>(xc + x), left = static_cast<int16_t>(xc - x);
    const auto below = static_cast<int16_t>(yc + y), above = static_cast<int16_t>(yc - y);
    if (x != 0) {
        putPixel(right, below, colour);
        putPixel(left, below, colour);
        if (y != 0) {
            putPixel(right, above, colour);
            putPixel(left, above, colour);
        }
    } else {
        putPixel(xc, below, colour);
        if (y != 0) putPixel(xc, above, colour);
    }
}

} // namespace

void drawEllipse(int16_t xc, int16_t yc, int16_t rx, int16_t ry) {
    const Wide a = Wide{rx} * rx, b = Wide{ry} * ry;
    const Wide a2 = 2 * a, b2 = 2 * b;
    Wide x = 0, y = ry;
    Wide d = b - a * ry + a / 4;
    Wide dx = 0, dy = a2 * ry;
    // The flatter part: a row step only when the decision is above 0.
    while (dx < dy) {
        plotMirrored(xc, yc, x, y);
        if (d > 0) {
            --y;
            dy -= a2;
            d -= dy;
        }
        ++x;
        dx += b2;
        d += dx + b;
    }
    d += ((3 * (a - b)) / 2 - (dx + dy)) / 2;
    // The steeper part: a column step only when the decision is below 0.
    while (y >= 0) {
        plotMirrored(xc, yc, x, y);
        if (d < 0) {
            ++x;
            dx += b2;
            d += dx;
        }
        --y;
        dy -= a2;
        d += a - dy;
    }
}
