// Rectangle outlines and filled rectangles, built from clipped lines.
#include "gfx/shapes.h"

#include "gfx/line_clip.h"

namespace {

int16_t nextTo(int16_t value, int16_t by) { return static_cast<int16_t>(value + by); }

} // namespace

// Clockwise from the top-left corner; the horizontal edges own the corners so
// that an exclusive-or outline touches each pixel once.
void drawRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    drawLine(x1, y1, x2, y1);
    drawLine(x2, nextTo(y1, 1), x2, nextTo(y2, -1));
    drawLine(x2, y2, x1, y2);
    drawLine(x1, nextTo(y2, -1), x1, nextTo(y1, 1));
}

// A fill of a single row is refused, and the rows are not swapped.
int16_t fillRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (y1 >= y2) return -1;
    for (int32_t y = y1; y <= y2; ++y) drawLine(x1, static_cast<int16_t>(y), x2, static_cast<int16_t>(y));
    return 0;
}
