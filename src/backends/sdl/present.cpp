// The picture: the framebuffer through the DAC, fitted at the designed 4:3
// shape into the window and letterboxed in black. A frame goes out only when
// the picture, the palette or the window changed, at most once a refresh, and
// then only the part of the window that changed is drawn and sent.
//
// The buffers: the machine's framebuffer (320 by 200 palette indices) and
// its frame (machine/frame.h: the copies of the last frame shown,
// against which a change is found, and the DAC widened); `colours`, that
// widened DAC mapped to the window's pixel format; the X server's 320 by 200 picture
// (sdlwindow::serverPixels), or else the window's own surface, or `staging`
// when that surface is not 32-bit.
//
// The road of a frame: showFrame (from every wait and poll of the machine)
// -> machine::frameChanged -> changedBox, the framebuffer rectangle that
// looks different -> with server scaling, convertRow through `colours` into
// the server's picture and serverPresent, where the X server scales it into
// the window; without, fitPicture scales it through `colours` into the
// surface, then SDL_UpdateWindowSurfaceRects -> notePresented keeps the copies.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "backends/sdl/present.h"

#include "backends/sdl/scale.h"
#include "backends/sdl/window.h"
#include "backends/sdl/xscale.h"
#include "machine/frame.h"
#include "machine/video.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

constexpr int Width = platform::FramebufferWidth;
constexpr int Height = platform::FramebufferHeight;

bool redraw = true;

SDL_Surface* staging = nullptr; // a 32-bit copy when the window's own pixels are not 32-bit
uint32_t colours[256];
uint32_t coloursDac = 0;
uint32_t coloursFormat = 0;
bool coloursValid = false;
SDL_PixelFormat* serverFormat = nullptr; // the X server's picture: 0x00RRGGBB

int64_t refreshInterval = 1000000000 / 60;
int64_t lastPresent = 0;
SDL_Rect target = {0, 0, 0, 0}; // the picture in the window

SDL_Window* theWindow() { return static_cast<SDL_Window*>(sdlwindow::windowHandle()); }

void buildColours(const SDL_PixelFormat* format) {
    if (coloursValid && coloursDac == machine::frameColoursVersion() && coloursFormat == format->format) return;
    const uint8_t* rgb = machine::frameColours();
    for (int i = 0; i < 256; ++i) colours[i] = SDL_MapRGB(format, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    coloursDac = machine::frameColoursVersion();
    coloursFormat = format->format;
    coloursValid = true;
}

SDL_Rect layOut(int outputWidth, int outputHeight) {
    sdlwindow::Placement place = sdlwindow::placePicture(outputWidth, outputHeight);
    return {place.x, place.y, place.w, place.h};
}

// The framebuffer pixels that look different from the last frame sent.
sdlwindow::Box changedBox() {
    machine::FrameBox box = machine::changedSinceShown();
    return {box.x0, box.y0, box.x1, box.y1};
}

// The surface to draw in: the window's own when it has 32-bit pixels.
SDL_Surface* drawingSurface(SDL_Surface* window) {
    if (window->format->BytesPerPixel == 4) return window;
    if (staging != nullptr && (staging->w != window->w || staging->h != window->h)) {
        SDL_FreeSurface(staging);
        staging = nullptr;
    }
    if (staging == nullptr)
        staging = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888);
    return staging;
}

// Draws the picture's changed part (all of it on a full redraw); the rectangle drawn.
SDL_Rect drawPicture(SDL_Surface* surface, bool full) {
    sdlwindow::Box source = full ? sdlwindow::Box{0, 0, Width - 1, Height - 1} : changedBox();
    if (source.x1 < source.x0) return {0, 0, 0, 0};
    buildColours(surface->format);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return {0, 0, 0, 0};
    uint8_t* origin = static_cast<uint8_t*>(surface->pixels) + target.y * surface->pitch + target.x * 4;
    sdlwindow::Box out =
        sdlwindow::fitPicture(platform::framebuffer(), colours, origin, surface->pitch, target.w, target.h, source);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return {target.x + out.x0, target.y + out.y0, out.x1 - out.x0 + 1, out.y1 - out.y0 + 1};
}

void notePresented();

// Plain lookups beat the compiler's vector shuffles here, so GCC is told not
// to vectorise (clang knows no such attribute).
#if defined(__clang__)
#define LUMORA_PLAIN_LOOPS
#else
#define LUMORA_PLAIN_LOOPS __attribute__((optimize("no-tree-vectorize")))
#endif
LUMORA_PLAIN_LOOPS void convertRow(const uint32_t* __restrict palette, const uint8_t* __restrict from,
                                   uint32_t* __restrict to, int count) {
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        uint32_t four;
        std::memcpy(&four, from + x, 4);
        to[x] = palette[four & 0xFF];
        to[x + 1] = palette[(four >> 8) & 0xFF];
        to[x + 2] = palette[(four >> 16) & 0xFF];
        to[x + 3] = palette[four >> 24];
    }
    for (; x < count; ++x) to[x] = palette[from[x]];
}

// The X server scales: only the changed framebuffer pixels, through the DAC, are sent.
void presentScaledByServer() {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSizeInPixels(theWindow(), &windowWidth, &windowHeight);
    SDL_Rect fitted = layOut(windowWidth, windowHeight);
    bool blank = !machine::displayRefreshOn();
    bool full = redraw || machine::frameWhole() || std::memcmp(&fitted, &target, sizeof target) != 0;
    target = fitted;
    if (blank) {
        if (full) sdlwindow::blackWindow(windowWidth, windowHeight);
        return;
    }
    sdlwindow::Box changed = full ? sdlwindow::Box{0, 0, Width - 1, Height - 1} : changedBox();
    if (changed.x1 >= changed.x0) {
        if (serverFormat == nullptr) serverFormat = SDL_AllocFormat(SDL_PIXELFORMAT_RGB888);
        buildColours(serverFormat);
        uint32_t* pixels = sdlwindow::serverPixels();
        const uint8_t* screen = platform::framebuffer();
        uint32_t palette[256]; // a local copy: the writes cannot touch it
        std::memcpy(palette, colours, sizeof palette);
        for (int y = changed.y0; y <= changed.y1; ++y)
            convertRow(palette, screen + y * Width + changed.x0, pixels + y * Width + changed.x0,
                       changed.x1 - changed.x0 + 1);
    }
    sdlwindow::serverPresent(changed, {target.x, target.y, target.w, target.h}, windowWidth, windowHeight, full);
}

void present() {
    if (sdlwindow::serverScaling()) {
        presentScaledByServer();
        notePresented();
        return;
    }
    SDL_Surface* window = SDL_GetWindowSurface(theWindow());
    SDL_Surface* surface = window != nullptr ? drawingSurface(window) : nullptr;
    if (surface == nullptr) return;
    SDL_Rect fitted = layOut(surface->w, surface->h);
    bool blank = !machine::displayRefreshOn();
    bool full = redraw || machine::frameWhole() || std::memcmp(&fitted, &target, sizeof target) != 0;
    target = fitted;
    SDL_Rect drawn = {0, 0, surface->w, surface->h};
    if (full) {
        SDL_FillRect(surface, nullptr, 0);
        if (!blank) drawPicture(surface, true);
    } else {
        drawn = drawPicture(surface, false);
    }
    if (surface != window) SDL_BlitSurface(surface, &drawn, window, &drawn);
    if (full) {
        SDL_UpdateWindowSurface(theWindow());
    } else if (drawn.w > 0) {
        SDL_UpdateWindowSurfaceRects(theWindow(), &drawn, 1);
    }
    notePresented();
}

void notePresented() {
    machine::frameShown();
    redraw = false;
    lastPresent = backend::monotonicNanoseconds();
}

} // namespace

namespace backend {

// At most once a display refresh.
int64_t showFrame() {
    if (!sdlwindow::windowShown()) return 0;
    if (!redraw && !machine::frameChanged()) return 0;
    int64_t wait = lastPresent + refreshInterval - monotonicNanoseconds();
    if (wait > 0) return wait;
    present();
    return 0;
}

} // namespace backend

namespace sdlwindow {

void requestRedraw() { redraw = true; }

void forgetPresented() {
    forgetServerScaling();
    if (staging != nullptr) SDL_FreeSurface(staging);
    staging = nullptr;
    machine::forgetFrameShown();
    coloursValid = false;
    redraw = true;
}

void setRefreshRate(int hertz) {
    if (hertz >= 24 && hertz <= 1000) refreshInterval = 1000000000 / hertz;
}

PictureRect pictureRect() {
    int width = 0, height = 0;
    if (theWindow() != nullptr) SDL_GetWindowSizeInPixels(theWindow(), &width, &height);
    SDL_Rect fitted = layOut(width, height);
    return {fitted.x, fitted.y, fitted.w, fitted.h};
}

void presentNow(bool whole) {
    if (whole) redraw = true;
    present();
}

} // namespace sdlwindow
