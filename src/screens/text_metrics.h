// How far the screen kit's texts reach, without drawing them: the per-character
// spacing of drawKernedText (the built-in 8-pixel sets) and of drawSmallText
// (SMALL.FNT), and where the centred texts begin. Pure arithmetic, so
// lumora-slides measures a quiz's texts exactly as the screens place them.
#pragma once

#include <cstdint>
#include <string_view>

struct GlyphSpacing {
    int8_t shift;    // where the glyph goes relative to the pen
    uint8_t advance; // how far the pen then moves
};

GlyphSpacing kernedSpacing(uint8_t code);
GlyphSpacing smallSpacing(uint8_t code);

// The pen's travel over the text: the sum of its characters' advances.
int kernedTextWidth(std::string_view text);
int smallTextWidth(std::string_view text);
// drawString's 8-pixel cells: 8 per character (the first cell starts 8
// pixels right of the x it is given).
int stringWidth(std::string_view text);

// The x that drawCentredText gives drawString for a text centred on `x`
// (4 pixels per character to the left), and the x that
// drawSmallCentredText gives drawSmallText (every small glyph counted as 5
// pixels, whatever its real advance).
int16_t centredTextX(int16_t x, std::string_view text);
int16_t smallCentredTextX(int16_t x, std::string_view text);

// The screen columns a text drawn at x covers, both included (an empty text
// covers none: right is left - 1).
struct TextColumns {
    int left;
    int right;
};
// drawString's cells.
TextColumns stringColumns(int16_t x, std::string_view text);
// drawSmallText's glyphs: from the first cell's left column to the last
// glyph's ink, which keeps one blank column within its advance.
TextColumns smallTextColumns(int16_t x, std::string_view text);
