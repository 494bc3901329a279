// Snaps: the framebuffer as a palette PNG, each 6-bit DAC component c shown
// as (c << 2) | (c >> 4), as the window shows it.
#include "platform/headless/snap.h"

#include "platform/headless/palette_png.h"
#include "platform/platform.h"

namespace headless {

bool writeSnap(const std::string& path, const uint8_t* pixels, const uint8_t* dac) {
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) {
        uint8_t c = dac[i] & 63;
        palette[i] = static_cast<uint8_t>(c << 2 | c >> 4);
    }
    return writePalettePng(path, platform::FramebufferWidth, platform::FramebufferHeight, pixels, palette);
}

} // namespace headless
