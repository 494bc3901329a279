// Text: strings of 8-pixel cells painted straight into the framebuffer from the
// active character set, ignoring the viewport, the write mode and the drawing
// colour. A cell that runs off the screen is cut pixel by pixel, and a code
// with no glyph in the active table paints nothing.
#include "gfx/text.h"

#include "gfx/graphics_state.h"
#include "gfx/pixel_ops.h"
#include "platform/platform.h"

namespace {

using gfx::ScreenHeight;
using gfx::ScreenWidth;

int32_t floorDivide(int32_t value, int32_t by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

template <bool Opaque>
void paintRow(uint8_t* screen, int32_t position, int32_t column, uint8_t bits, uint8_t ink, uint8_t paper) {
    const bool whole = column >= 0 && column <= ScreenWidth - CellWidth;
    for (int32_t i = 0; i < CellWidth; ++i, bits = static_cast<uint8_t>(bits << 1)) {
        if (!whole && (column + i < 0 || column + i >= ScreenWidth)) continue;
        if (bits & 0x80) {
            screen[position + i] = ink;
        } else if constexpr (Opaque) {
            screen[position + i] = paper;
        }
    }
}

// After its 8 pixels each glyph row moves on by rowSkip bytes: 312 puts the next
// row straight below, 311 one pixel to the left. That byte move is taken as a
// move in whole rows and columns so that no row wraps into the next.
template <bool Opaque>
void paintGlyph(uint8_t code, int16_t x, int16_t y, int16_t rowSkip, int16_t foreground, int16_t background) {
    const platform::CharacterSet set = platform::activeCharacterSet();
    const uint32_t height = set.height;
    const uint32_t start = uint32_t{code} * height;
    if (set.table == nullptr || height == 0 || start + height > set.bytes) return;
    const uint8_t* glyph = set.table + start;

    const int32_t rowMove = CellWidth + rowSkip;
    const int32_t rowsDown = floorDivide(rowMove + ScreenWidth / 2, ScreenWidth);
    const int32_t columnsAcross = rowMove - rowsDown * ScreenWidth;
    int32_t column = x, row = y;
    int32_t position = row * ScreenWidth + column;
    uint8_t* screen = platform::framebuffer();
    const uint8_t ink = gfx::colourByte(foreground), paper = gfx::colourByte(background);
    for (uint32_t r = 0; r < height; ++r) {
        if (row >= 0 && row < ScreenHeight) paintRow<Opaque>(screen, position, column, glyph[r], ink, paper);
        position += rowMove;
        column += columnsAcross;
        row += rowsDown;
    }
}

} // namespace

void drawGlyphTransparent(uint8_t code, int16_t x, int16_t y, int16_t rowSkip, int16_t foreground) {
    paintGlyph<false>(code, x, y, rowSkip, foreground, 0);
}

void drawGlyphOpaque(uint8_t code, int16_t x, int16_t y, int16_t rowSkip, int16_t foreground, int16_t background) {
    paintGlyph<true>(code, x, y, rowSkip, foreground, background);
}

// The advance comes before every character, so the first cell starts at x + 8.
void drawString(int16_t x, int16_t y, const char* text) {
    if (text == nullptr) return;
    const GraphicsState& state = graphicsState;
    const auto rowSkip = static_cast<int16_t>(311 + state.textUpright);
    int16_t cellX = x;
    for (const char* c = text; *c != '\0'; ++c) {
        cellX = static_cast<int16_t>(cellX + CellWidth);
        const auto code = static_cast<uint8_t>(*c);
        if (state.textOpaque == 1) {
            drawGlyphOpaque(code, cellX, y, rowSkip, state.textColour, state.textBackColour);
        } else {
            drawGlyphTransparent(code, cellX, y, rowSkip, state.textColour);
        }
    }
}
