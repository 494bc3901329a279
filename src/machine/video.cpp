// Video BIOS services: mode set, DAC registers, grey summing, refresh, and the
// graphics character-table vector.
#include <cstring>

#include "machine/video.h"

#include "machine/charsets.h"
#include "machine/console.h"
#include "machine/default_palette.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

uint8_t screen[platform::FramebufferBytes];
uint8_t dac[768];
uint32_t dacWrites = 0;
uint32_t displayChanges = 0;
bool greySumming = false;
bool refreshOn = true;
int16_t currentMode = platform::TextMode;
platform::CharacterSet activeSet = {machine::builtinCharacterSet8, sizeof machine::builtinCharacterSet8, 8};

// The BIOS weighting of red, green and blue, rounded to the nearest.
uint8_t greyOf(const uint8_t* rgb) {
    // The weights add up to 256, so the shift by 8 divides by their sum. Full white, 63 in each
    // component, gives 16128, with 128 added 16256, and shifted 63: the result always fits 6 bits.
    uint32_t sum = 77u * (rgb[0] & 63) + 151u * (rgb[1] & 63) + 28u * (rgb[2] & 63);
    return static_cast<uint8_t>((sum + 128) >> 8);
}

// Does not count the write: callers raise dacWrites once per request, and pass an index from 0 to
// 255.
void storeRegister(int index, const uint8_t* rgb) {
    uint8_t* entry = dac + 3 * index;
    for (int c = 0; c < 3; ++c) entry[c] = rgb[c] & 63;
    if (greySumming) {
        uint8_t grey = greyOf(entry);
        entry[0] = entry[1] = entry[2] = grey;
    }
}

// Keeps a block request within the 256 registers, whatever it asks for.
bool clampBlock(int& first, int& count) {
    if (first < 0 || first > 255 || count <= 0) return false;
    // Compared by subtraction, so that a huge count cannot overflow. First 250 with count 10
    // leaves 6 registers, 250 to 255.
    if (count > 256 - first) count = 256 - first;
    return true;
}

} // namespace

namespace machine {

const uint8_t* dacRegisters() { return dac; }
uint32_t dacVersion() { return dacWrites; }
bool displayRefreshOn() { return refreshOn; }
uint32_t displayVersion() { return displayChanges; }

void resetVideo() {
    std::memset(screen, 0, sizeof screen);
    std::memset(dac, 0, sizeof dac);
    greySumming = false;
    refreshOn = true;
    currentMode = platform::TextMode;
    activeSet = {builtinCharacterSet8, sizeof builtinCharacterSet8, 8};
    // The counters go on rather than back to 0, so that a reader comparing with its last number
    // notices the reset.
    ++dacWrites;
    ++displayChanges;
}

} // namespace machine

namespace platform {

void setVideoMode(int16_t mode) {
    currentMode = mode;
    if (mode == GraphicsMode) {
        std::memset(screen, 0, sizeof screen);
        machine::buildDefaultPalette(dac);
        // The default palette goes straight into dac, past storeRegister, so grey summing has to
        // be applied afterwards.
        if (greySumming) sumDacRangeToGrey(0, 256);
        activeSet = {machine::builtinCharacterSet8, sizeof machine::builtinCharacterSet8, 8};
        refreshOn = true;
    }
    ++dacWrites;
    ++displayChanges;
    // Comes after the clearing and the palette, because the backend may show the picture from
    // within this call.
    backend::videoModeChanged(mode);
    if (mode == TextMode) machine::clearConsole();
}

int16_t videoMode() { return currentMode; }

uint8_t* framebuffer() { return screen; }

void setDacRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    const uint8_t rgb[3] = {red, green, blue};
    storeRegister(index, rgb);
    ++dacWrites;
}

void setDacRange(int first, int count, const uint8_t* table) {
    if (!clampBlock(first, count)) return;
    for (int i = 0; i < count; ++i) storeRegister(first + i, table + 3 * i);
    ++dacWrites;
}

void getDacRegister(uint8_t index, uint8_t rgb[3]) { std::memcpy(rgb, dac + 3 * index, 3); }

void getDacRange(int first, int count, uint8_t* table) {
    if (!clampBlock(first, count)) return;
    // The table is filled from its start, not from 3 * first. Bytes past a shortened count are
    // left untouched.
    std::memcpy(table, dac + 3 * first, 3 * static_cast<size_t>(count));
}

// Overwrites the colours, which cannot be brought back from here. Summing again changes nothing:
// grey 20 gives 5120, with 128 added 5248, and shifted 20.
void sumDacRangeToGrey(int first, int count) {
    if (!clampBlock(first, count)) return;
    for (int i = first; i < first + count; ++i) {
        uint8_t grey = greyOf(dac + 3 * i);
        dac[3 * i] = dac[3 * i + 1] = dac[3 * i + 2] = grey;
    }
    ++dacWrites;
}

// Applies to later writes; registers already stored keep their colours.
void setGreySumming(bool on) { greySumming = on; }

void setVideoRefresh(bool on) {
    refreshOn = on;
    ++displayChanges;
}

// Any height other than 14 or 16 selects the 8 set.
void loadBuiltinCharacterSet(uint16_t height) {
    if (height == 14) {
        activeSet = {machine::builtinCharacterSet14, sizeof machine::builtinCharacterSet14, 14};
    } else if (height == 16) {
        activeSet = {machine::builtinCharacterSet16, sizeof machine::builtinCharacterSet16, 16};
    } else {
        activeSet = {machine::builtinCharacterSet8, sizeof machine::builtinCharacterSet8, 8};
    }
}

// Keeps the pointer, not a copy, so the table must stay valid while it is active. The third field
// of activeSet stays as the last built-in set left it.
void setCharacterTable(const uint8_t* table, uint32_t bytes) {
    activeSet.table = table;
    activeSet.bytes = bytes;
}

CharacterSet activeCharacterSet() { return activeSet; }

} // namespace platform
