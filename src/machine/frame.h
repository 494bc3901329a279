// The frame a backend shows: the framebuffer through the DAC, and what of it
// looks different since the last frame shown (a new palette index, or an
// index whose colour changed), so a backend sends only that.
#pragma once

#include <cstdint>

namespace machine {

struct FrameBox {
    int x0, y0, x1, y1; // framebuffer corners, both included; x1 < x0 when empty
};

// The picture, the palette or the display changed since frameShown (always
// true before the first frame, and after forgetFrameShown).
bool frameChanged();
// Nothing to show but black: the text mode, or the display blanked.
bool frameBlank();
// The whole window must be drawn again: nothing shown yet or since
// forgetFrameShown, or the display changed (a mode set, blanked or back).
bool frameWhole();
// The framebuffer pixels that look different from the last frame shown
// (the whole picture when frameWhole).
FrameBox changedSinceShown();
// The DAC widened to 8 bits (platform/colour.h): 256 times red, green, blue.
const uint8_t* frameColours();
uint32_t frameColoursVersion(); // changes whenever frameColours may have

void frameShown();       // the backend showed the frame as it is now
void forgetFrameShown(); // the backend's picture is gone: the next frame is whole

} // namespace machine
