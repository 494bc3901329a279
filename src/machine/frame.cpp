/*
 * Keeps a copy of the picture and widened palette last shown, and compares the live framebuffer
 * and DAC with it to find the smallest box to redraw. Version numbers answer the cheap questions
 * first; pixels are compared when those match or when a box is needed. A backend asks for the box
 * and colours, draws, then calls frameShown, which makes the current state the new reference.
 */
#include "machine/frame.h"

#include <algorithm>
#include <cstring>

#include "machine/video.h"
#include "platform/colour.h"
#include "platform/platform.h"

namespace {

constexpr int Width = platform::FramebufferWidth;
constexpr int Height = platform::FramebufferHeight;

uint8_t shown[platform::FramebufferBytes];
uint8_t shownColours[768]; // widened, as last shown
bool shownValid = false;
uint32_t shownDac = 0, shownDisplay = 0;

uint8_t colours[768];
uint32_t coloursDac = 0;
// Needed because a DAC version of 0 would otherwise match the initial coloursDac before anything
// was widened.
bool coloursValid = false;

void widen() {
    if (coloursValid && coloursDac == machine::dacVersion()) return;
    const uint8_t* dac = machine::dacRegisters();
    for (int i = 0; i < 768; ++i) colours[i] = platform::widenComponent(dac[i]);
    coloursDac = machine::dacVersion();
    coloursValid = true;
}

// Marks the registers whose colour differs from the last frame shown; true when any does.
bool changedRegisters(bool changed[256]) {
    widen();
    bool any = false;
    for (int i = 0; i < 256; ++i) {
        changed[i] = std::memcmp(colours + 3 * i, shownColours + 3 * i, 3) != 0;
        any |= changed[i];
    }
    return any;
}

} // namespace

namespace machine {

bool frameBlank() { return platform::videoMode() != platform::GraphicsMode || !displayRefreshOn(); }

// Can be true while changedSinceShown returns an empty box, as when a DAC write left the colours
// as they were.
bool frameChanged() {
    if (!shownValid || shownDac != dacVersion() || shownDisplay != displayVersion()) return true;
    return !frameBlank() && std::memcmp(shown, platform::framebuffer(), sizeof shown) != 0;
}

bool frameWhole() { return !shownValid || shownDisplay != displayVersion(); }

FrameBox changedSinceShown() {
    if (frameWhole()) return {0, 0, Width - 1, Height - 1};
    bool recoloured[256];
    bool anyRecoloured = changedRegisters(recoloured);
    // Up to four recoloured registers are listed for the fast search; a fifth sets few to -1,
    // which ends the loop and leaves the work to the general scan.
    int fewRegisters[4], few = 0;
    for (int i = 0; i < 256 && few >= 0; ++i) {
        if (!recoloured[i]) continue;
        if (few == 4) few = -1;
        else fewRegisters[few++] = i;
    }
    if (few < 0) few = 0;
    const uint8_t* now = platform::framebuffer();
    // Starts inside out, so the first differing row sets every edge and an untouched box reads as
    // empty.
    FrameBox box = {Width, Height, -1, -1};
    for (int y = 0; y < Height; ++y) {
        const uint8_t* a = now + y * Width;
        const uint8_t* b = shown + y * Width;
        if (!anyRecoloured && std::memcmp(a, b, Width) == 0) continue;
        if (few > 0 && std::memcmp(a, b, Width) == 0) {
            // Only a few registers changed colour: find them with the library's fast search.
            int left = Width, right = -1;
            for (int i = 0; i < few; ++i) {
                const void* first = std::memchr(a, fewRegisters[i], Width);
                if (first == nullptr) continue;
                const void* last = memrchr(a, fewRegisters[i], Width);
                left = std::min(left, static_cast<int>(static_cast<const uint8_t*>(first) - a));
                right = std::max(right, static_cast<int>(static_cast<const uint8_t*>(last) - a));
            }
            if (right >= 0) box = {std::min(box.x0, left), std::min(box.y0, y), std::max(box.x1, right), y};
            continue;
        }
        // From each end to the first pixel that looks different: quick when all of a row does.
        auto differs = [&](int x) { return a[x] != b[x] || recoloured[a[x]]; };
        // Eight pixels at once where they are one unchanged colour, as backgrounds are.
        auto plainRun = [&](int x) {
            uint64_t here, before;
            std::memcpy(&here, a + x, 8);
            std::memcpy(&before, b + x, 8);
            // The multiplication repeats the index in all eight bytes: 0x07 becomes
            // 0x0707070707070707.
            return here == before && here == a[x] * 0x0101010101010101ull && !recoloured[a[x]];
        };
        int left = 0;
        while (left + 8 <= Width && plainRun(left)) left += 8;
        while (left < Width && !differs(left)) ++left;
        if (left == Width) continue;
        int right = Width - 1;
        while (right - 7 > left && plainRun(right - 7)) right -= 8;
        while (!differs(right)) --right;
        box = {std::min(box.x0, left), std::min(box.y0, y), std::max(box.x1, right), y};
    }
    return box;
}

// The pointer stays the same; a later widening overwrites the bytes behind it.
const uint8_t* frameColours() {
    widen();
    return colours;
}

uint32_t frameColoursVersion() { return dacVersion(); }

// Copies the framebuffer as it stands at this call, so anything drawn after the backend read it
// would count as already shown.
void frameShown() {
    std::memcpy(shown, platform::framebuffer(), sizeof shown);
    widen();
    std::memcpy(shownColours, colours, sizeof shownColours);
    shownDac = dacVersion();
    shownDisplay = displayVersion();
    shownValid = true;
}

void forgetFrameShown() { shownValid = false; }

} // namespace machine
