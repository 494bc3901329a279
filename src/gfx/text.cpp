// GAP: text output is still to be built; the style setters already choose the
// character set.
#include "gfx/text.h"

#include "gfx/graphics_state.h"
#include "platform/platform.h"

void drawString(int16_t, int16_t, const char*) {}
void setTextColours(int16_t, int16_t) {}
void setTextStyle(int16_t, int16_t, int16_t height) { platform::loadBuiltinCharacterSet(static_cast<uint16_t>(height)); }
void drawGlyphTransparent(uint8_t, int16_t, int16_t, int16_t, int16_t) {}
void drawGlyphOpaque(uint8_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
