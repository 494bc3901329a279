// How a drawn pixel combines with the byte already on the screen, one rule per
// write mode; shared by the pixel writers and the line rasterisers.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace gfx {

constexpr int32_t ScreenWidth = platform::FramebufferWidth;
constexpr int32_t ScreenHeight = platform::FramebufferHeight;

inline bool onScreen(int32_t x, int32_t y) { return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight; }

struct CopyOp {
    static void apply(uint8_t& pixel, uint8_t colour) { pixel = colour; }
};
struct XorOp {
    static void apply(uint8_t& pixel, uint8_t colour) { pixel ^= colour; }
};
struct OrOp {
    static void apply(uint8_t& pixel, uint8_t colour) { pixel |= colour; }
};
struct AndOp {
    static void apply(uint8_t& pixel, uint8_t colour) { pixel &= colour; }
};

// Only the low 8 bits of a colour reach the screen.
inline uint8_t colourByte(int16_t colour) { return static_cast<uint8_t>(colour); }

} // namespace gfx
