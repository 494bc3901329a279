// The picture: the machine's frame into the page's canvas, put only when it
// changed since it was last shown. The console modes and a blanked display
// show black.
#include <emscripten.h>

#include "backends/web/picture.h"
#include "machine/frame.h"
#include "platform/platform.h"

namespace {

constexpr int Pixels = platform::FramebufferBytes;

bool shownBlack = false;
uint32_t rgba[Pixels]; // the canvas's bytes: red, green, blue, alpha

void convert() {
    const uint8_t* rgb = machine::frameColours();
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = 0xFF000000u | static_cast<uint32_t>(rgb[3 * i + 2]) << 16 |
                     static_cast<uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i];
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
    if (!machine::frameChanged()) return;
    bool black = machine::frameBlank();
    if (black) {
        // Black once; a blanked display keeps its memory for later.
        if (!shownBlack) {
            for (uint32_t& pixel : rgba) pixel = 0xFF000000u;
            putOnCanvas(rgba, platform::FramebufferWidth, platform::FramebufferHeight);
        }
    } else {
        convert();
        putOnCanvas(rgba, platform::FramebufferWidth, platform::FramebufferHeight);
    }
    shownBlack = black;
    machine::frameShown();
}

} // namespace web
