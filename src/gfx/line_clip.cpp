// drawLine: a line in viewport coordinates, cut to the viewport by region codes
// and handed to the rasteriser of the current write mode. The cut points are
// computed in the 16-bit coordinates with a 32-bit truncating division, so the
// exact pixels at the edges are what that arithmetic gives.
#include <utility>

#include "gfx/line_clip.h"

#include "gfx/graphics_state.h"
#include "gfx/rasterise.h"

namespace {

enum OutCode : int { LeftSide = 1, TopSide = 2, RightSide = 4, BottomSide = 8 };

// Far more boundary moves than any line needs; ends that wrapped in 16 bits
// could otherwise chase each other for ever.
constexpr int MaxMoves = 16;

struct End {
    int16_t x, y;
};

int outCode(End p, int16_t width, int16_t height) {
    int code = 0;
    if (p.x < 0) code |= LeftSide;
    if (p.y < 0) code |= TopSide;
    if (p.x > width) code |= RightSide;
    if (p.y > height) code |= BottomSide;
    return code;
}

int16_t difference(int16_t a, int16_t b) { return static_cast<int16_t>(a - b); }

// The coordinate along the line where `across` reaches `edge`, moving from end 1.
int16_t crossing(int16_t along1, int16_t along2, int16_t across1, int16_t across2, int16_t edge) {
    int32_t run = difference(across2, across1);
    if (run == 0) return along1; // cannot happen: such a line was rejected
    int32_t share = int32_t{difference(edge, across1)} * int32_t{difference(along2, along1)} / run;
    return static_cast<int16_t>(along1 + static_cast<int16_t>(share));
}

// Moves p onto the boundary named by the lowest set bit of its code.
void moveOntoBoundary(End& p, End other, int code, int16_t width, int16_t height) {
    if (code & LeftSide) {
        p.y = crossing(p.y, other.y, p.x, other.x, 0);
        p.x = 0;
    } else if (code & TopSide) {
        p.x = crossing(p.x, other.x, p.y, other.y, 0);
        p.y = 0;
    } else if (code & RightSide) {
        p.y = crossing(p.y, other.y, p.x, other.x, width);
        p.x = width;
    } else {
        p.x = crossing(p.x, other.x, p.y, other.y, height);
        p.y = height;
    }
}

void rasterise(End a, End b, int16_t colour) {
    switch (graphicsState.writeMode) {
    case Xor: xorLine(a.x, a.y, b.x, b.y, colour); break;
    case Or: orLine(a.x, a.y, b.x, b.y, colour); break;
    case And: andLine(a.x, a.y, b.x, b.y, colour); break;
    default: copyLine(a.x, a.y, b.x, b.y, colour); break;
    }
}

} // namespace

void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const Viewport view = graphicsState.viewport;
    const auto width = static_cast<int16_t>(view.right - view.left);
    const auto height = static_cast<int16_t>(view.bottom - view.top);
    End p1{x1, y1}, p2{x2, y2};
    int c1 = outCode(p1, width, height);
    int c2 = outCode(p2, width, height);
    for (int moves = 0; (c1 | c2) != 0; ++moves) {
        if ((c1 & c2) != 0 || moves == MaxMoves) return;
        if (c1 == 0) {
            std::swap(p1, p2);
            std::swap(c1, c2);
        }
        moveOntoBoundary(p1, p2, c1, width, height);
        c1 = outCode(p1, width, height);
    }
    End a{static_cast<int16_t>(p1.x + view.left), static_cast<int16_t>(p1.y + view.top)};
    End b{static_cast<int16_t>(p2.x + view.left), static_cast<int16_t>(p2.y + view.top)};
    rasterise(a, b, graphicsState.colour);
}
