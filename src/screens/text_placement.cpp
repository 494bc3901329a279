// Placing text: centred on a column, or one character at a time with the
// per-character advances that make the 8-pixel cells look proportional.
#include "screens/text_placement.h"

#include <cstring>

#include "gfx/text.h"
#include "screens/text_metrics.h"

namespace {

void drawSpaced(int16_t x, int16_t y, const char* text, GlyphSpacing (*spacing)(uint8_t)) {
    size_t length = std::strlen(text);
    int16_t pen = x;
    for (size_t i = 0; i < length; ++i) {
        GlyphSpacing glyph = spacing(static_cast<uint8_t>(text[i]));
        const char single[2] = {text[i], '\0'};
        drawString(static_cast<int16_t>(pen + glyph.shift), y, single);
        pen = static_cast<int16_t>(pen + glyph.advance);
    }
}

} // namespace

void drawKernedText(int16_t x, int16_t y, const char* text) { drawSpaced(x, y, text, kernedSpacing); }

void drawSmallText(int16_t x, int16_t y, const char* text) { drawSpaced(x, y, text, smallSpacing); }

// drawString starts 8 pixels right of x, so the text's middle lies on x + 8.
void drawCentredText(int16_t x, int16_t y, const char* text) { drawString(centredTextX(x, text), y, text); }

void drawSmallCentredText(int16_t x, int16_t y, const char* text) {
    drawSmallText(smallCentredTextX(x, text), y, text);
}
