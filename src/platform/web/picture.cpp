// The picture: the framebuffer through the DAC into the page's canvas, put
// only when the picture, the palette or the display changed. The console
// modes and a blanked display show black.
#include <emscripten.h>

#include <cstring>

#include "platform/colour.h"
#include "platform/machine/video.h"
#include "platform/platform.h"
#include "platform/web/picture.h"

namespace {

constexpr int Pixels = platform::FramebufferBytes;

uint8_t presented[Pixels];
bool presentedValid = false;
bool presentedBlack = false;
uint32_t presentedDac = 0, presentedDisplay = 0;
uint32_t rgba[Pixels]; // the canvas's bytes: red, green, blue, alpha

bool showsPicture() { return platform::videoMode() == platform::GraphicsMode && machine::displayRefreshOn(); }

bool pictureChanged() {
    if (!presentedValid || presentedDac != machine::dacVersion() || presentedDisplay != machine::displayVersion())
        return true;
    return showsPicture() && std::memcmp(presented, platform::framebuffer(), Pixels) != 0;
}

void convert() {
    const uint8_t* dac = machine::dacRegisters();
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = 0xFF000000u | static_cast<uint32_t>(platform::widenComponent(dac[3 * i + 2])) << 16 |
                     static_cast<uint32_t>(platform::widenComponent(dac[3 * i + 1])) << 8 |
                     platform::widenComponent(dac[3 * i]);
    }
    const uint8_t* screen = platform::framebuffer();
    for (int i = 0; i < Pixels; ++i) rgba[i] = colours[screen[i]];
}

} // namespace

// The canvas is the page's element with id "screen" (or the one the page hands over).
EM_JS(void, putOnCanvas, (const uint32_t* pixels, int width, int height), {
    const canvas = Module.canvas || document.getElementById('screen');
    if (!canvas) return;
    if (!Module.lumoraContext) Module.lumoraContext = canvas.getContext('2d', {alpha: false});
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module.lumoraContext.putImageData(new ImageData(bytes, width, height), 0, 0);
});

namespace web {

void presentIfChanged() {
    if (!pictureChanged()) return;
    bool black = !showsPicture();
    if (black) {
        // Black once; a blanked display keeps its memory for later.
        if (!(presentedValid && presentedBlack)) {
            for (uint32_t& pixel : rgba) pixel = 0xFF000000u;
            putOnCanvas(rgba, platform::FramebufferWidth, platform::FramebufferHeight);
        }
    } else {
        convert();
        putOnCanvas(rgba, platform::FramebufferWidth, platform::FramebufferHeight);
        std::memcpy(presented, platform::framebuffer(), Pixels);
    }
    presentedBlack = black;
    presentedValid = true;
    presentedDac = machine::dacVersion();
    presentedDisplay = machine::displayVersion();
}

} // namespace web
