// Snaps: the framebuffer as a palette PNG, each 6-bit DAC component widened
// as the window shows it.
#include "backends/headless/snap.h"

#include "platform/colour.h"
#include "platform/palette_png.h"
#include "platform/platform.h"

namespace headless {

bool writeSnap(const std::string& path, const uint8_t* pixels, const uint8_t* dac) {
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = platform::widenComponent(dac[i]);
    return writePalettePng(path, platform::FramebufferWidth, platform::FramebufferHeight, pixels, palette);
}

} // namespace headless
