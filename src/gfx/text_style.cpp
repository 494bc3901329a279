// The text colours and style, and the built-in character set the style picks.
#include "gfx/text_style.h"

#include <algorithm>

#include "gfx/graphics_state.h"
#include "platform/platform.h"

void setTextColours(int16_t foreground, int16_t background) {
    graphicsState.textColour = std::clamp<int16_t>(foreground, 0, 255);
    graphicsState.textBackColour = std::clamp<int16_t>(background, 0, 255);
}

// Out-of-range opacity is mapped the other way round from uprightness: below 0
// counts as opaque, above 1 as transparent.
void setTextStyle(int16_t upright, int16_t opaque, int16_t height) {
    graphicsState.textUpright = std::clamp<int16_t>(upright, 0, 1);
    graphicsState.textOpaque = opaque < 0 ? 1 : opaque > 1 ? 0 : opaque;
    graphicsState.textHeight = (height == 14 || height == 16) ? height : 8;
    platform::loadBuiltinCharacterSet(static_cast<uint16_t>(graphicsState.textHeight));
}
