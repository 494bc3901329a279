// The graphics mode and the DAC colour registers.
#include "gfx/video.h"

#include <algorithm>
#include <cstring>

#include "gfx/graphics_state.h"
#include "platform/platform.h"

namespace {

// Sets up the graphics mode and drawing state, and moves colours between palettes and the DAC
// registers. The block operations first pass their bounds through one range check, then give the
// platform a start and a count. Both fades work in passes: read all registers, darken a copy,
// write it back. They share this buffer, so two fades must not run at once.
uint8_t paletteWorkArea[768]; // the fades read all registers into it
volatile int idleSink;        // keeps the fades' pause loop from being optimised away

// Clamping comes before the narrowing cast, so 70 becomes 63 and -5 becomes 0 instead of wrapping.
uint8_t component(int16_t value) { return static_cast<uint8_t>(std::clamp<int16_t>(value, 0, 63)); }

// The range rule every block operation shares; false when the call is refused.
bool checkRange(int16_t& first, int16_t& last) {
    // The bounds are references, so callers go on with them in ascending order: 10, 5 becomes 5,
    // 10. Equal bounds are refused.
    if (first == last) return false;
    if (last < first) std::swap(first, last);
    return first >= 0 && last <= 255;
}

void darken(uint8_t* components, int count, int16_t step, int16_t delay) {
    for (int i = 0; i < count; ++i) {
        for (int idle = 0; idle < delay; ++idle) idleSink = idle;
        components[i] = static_cast<uint8_t>(components[i] > step ? components[i] - step : 0);
    }
}

} // namespace

void initGraphics() {
    // The text fields are set directly, not through setTextStyle, so no loadBuiltinCharacterSet
    // call is made here.
    platform::setVideoMode(platform::GraphicsMode);
    graphicsState.writeMode = Copy;
    graphicsState.colour = 15;
    graphicsState.textUpright = 1;
    graphicsState.textHeight = 8;
    graphicsState.textOpaque = 0;
    graphicsState.textColour = 15;
    graphicsState.textBackColour = 0;
    setViewport(0, 0, 319, 199);
}

void setDacRegister(int16_t index, int16_t red, int16_t green, int16_t blue) {
    platform::setDacRegister(static_cast<uint8_t>(index), component(red), component(green), component(blue));
}

int16_t setDacBlock(int16_t first, int16_t last, const uint8_t* table) {
    if (!checkRange(first, last)) return -1;
    // The table starts with the entry for the lower register, whereas getDacBlock places each
    // entry at its own index in a full palette.
    platform::setDacRange(first, last - first + 1, table);
    return 0;
}

void getDacRegister(int16_t index, uint8_t* palette) {
    // Keeping the low byte holds the offset within 768 bytes: index 255 writes bytes 765 to 767.
    uint8_t entry = static_cast<uint8_t>(index);
    platform::getDacRegister(entry, palette + 3 * entry);
}

int16_t getDacBlock(int16_t first, int16_t last, uint8_t* palette) {
    if (!checkRange(first, last)) return -1;
    platform::getDacRange(first, last - first + 1, palette + 3 * first);
    return 0;
}

int16_t sumDacToGrey(int16_t first, int16_t last) {
    if (!checkRange(first, last)) return -1;
    platform::sumDacRangeToGrey(first, last - first + 1);
    return 0;
}

void setGreySumming(int16_t flag) { platform::setGreySumming(flag == 0); }

void setScreenBlanked(int16_t flag) { platform::setVideoRefresh(flag == 0); }

int16_t fadePaletteRange(int16_t first, int16_t last, int16_t step, int16_t delay) {
    if (!checkRange(first, last)) return -1;
    step = std::clamp<int16_t>(step, 0, 63);
    delay = std::clamp<int16_t>(delay, 0, 1000);
    // This also keeps 64 / step from dividing by zero.
    if (step == 0) return 0; // no pass would darken anything
    uint8_t working[768];
    // With step 16 there are 4 passes, taking a component of 63 through 47, 31 and 15 to 0.
    for (int pass = 0; pass < 64 / step; ++pass) {
        getDacBlock(0, 255, paletteWorkArea);
        std::memcpy(working, paletteWorkArea, sizeof working);
        darken(working + 3 * first, 3 * (last - first + 1), step, delay);
        setDacBlock(first, last, working + 3 * first);
    }
    return 0;
}

void fadePalette(int16_t step, int16_t delay) {
    step = std::clamp<int16_t>(step, 0, 63);
    delay = std::clamp<int16_t>(delay, 0, 1000);
    if (step == 0) return;
    uint8_t working[768];
    for (int pass = 0; pass < 64 / step; ++pass) {
        getDacBlock(0, 255, paletteWorkArea);
        std::memcpy(working, paletteWorkArea, sizeof working);
        darken(working, 768, step, delay);
        setDacBlock(0, 255, working);
    }
}
