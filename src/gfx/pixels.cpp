// Single pixels: the four writers and the reader in screen coordinates, and the
// clipped putPixel/getPixel in viewport coordinates. A point off the screen is
// dropped (and reads as 0), so nothing outside the framebuffer is touched.
#include "gfx/pixels.h"

#include "gfx/graphics_state.h"
#include "gfx/pixel_ops.h"

namespace {

template <class Op>
void combinePixel(int16_t x, int16_t y, int16_t colour) {
    if (!gfx::onScreen(x, y)) return;
    Op::apply(platform::framebuffer()[int32_t{y} * gfx::ScreenWidth + x], gfx::colourByte(colour));
}

} // namespace

void copyPixel(int16_t x, int16_t y, int16_t colour) { combinePixel<gfx::CopyOp>(x, y, colour); }
void xorPixel(int16_t x, int16_t y, int16_t colour) { combinePixel<gfx::XorOp>(x, y, colour); }
void orPixel(int16_t x, int16_t y, int16_t colour) { combinePixel<gfx::OrOp>(x, y, colour); }
void andPixel(int16_t x, int16_t y, int16_t colour) { combinePixel<gfx::AndOp>(x, y, colour); }

int16_t readPixel(int16_t x, int16_t y) {
    if (!gfx::onScreen(x, y)) return 0;
    return platform::framebuffer()[int32_t{y} * gfx::ScreenWidth + x];
}

void putPixel(int16_t x, int16_t y, int16_t colour) {
    const Viewport& view = graphicsState.viewport;
    if (x < 0 || y < 0 || x > view.right - view.left || y > view.bottom - view.top) return;
    auto absoluteX = static_cast<int16_t>(x + view.left);
    auto absoluteY = static_cast<int16_t>(y + view.top);
    switch (graphicsState.writeMode) {
    case Xor: xorPixel(absoluteX, absoluteY, colour); break;
    case Or: orPixel(absoluteX, absoluteY, colour); break;
    case And: andPixel(absoluteX, absoluteY, colour); break;
    default: copyPixel(absoluteX, absoluteY, colour); break;
    }
}

int16_t getPixel(int16_t x, int16_t y) {
    const Viewport& view = graphicsState.viewport;
    return readPixel(static_cast<int16_t>(x + view.left), static_cast<int16_t>(y + view.top));
}
