// The window: opened the first time the graphics mode is set (so the usage
// text and the file errors need no display), hidden in the text mode, sized
// to the largest whole multiple of 320 by 240 that fits the desktop well.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/sdl/window.h"

#include "backends/sdl/mouse.h"
#include "backends/sdl/present.h"
#include "backends/sdl/window_icon.h"
#include "platform/platform.h"
#include "shared/quit.h"

namespace {

SDL_Window* window = nullptr;
bool shown = false;
// Full screen without a window manager: the window itself covers the screen.
bool coveringScreen = false;
SDL_Rect windowedPlace = {};
std::string title = "Lumora";
bool displayLost = false;

bool driverChosenByUser() { return std::getenv("SDL_VIDEODRIVER") != nullptr; }

[[noreturn]] void cannotOpen(bool initialising) {
    const char* display = std::getenv("DISPLAY");
    if (!initialising || driverChosenByUser()) {
        std::fprintf(stderr, "lumora: cannot open a window: %s\n", SDL_GetError());
    } else if (display == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::fprintf(stderr, "lumora: cannot open a window: no display (DISPLAY is not set)\n");
    } else {
        std::fprintf(stderr, "lumora: cannot open a window: cannot reach the display %s (%s)\n",
                     display != nullptr ? display : std::getenv("WAYLAND_DISPLAY"), SDL_GetError());
    }
    platform::exitProcess(2);
}

// X errors about a window already gone (the frame a window manager drops
// round a hidden window, which SDL still asks about) are harmless, but
// Xlib's default handler would end the program on them.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Once the connection to the X server breaks (the server ended, in any phase
// of the game), nothing more can be asked of the display; Xlib's own handler
// would end the process with its own message and status. The program leaves
// through quit instead (buffers released, terminal restored), and the window
// is left alone from here on.
int leaveOnLostDisplay(Display* display) {
    displayLost = true;
    std::fflush(stdout); // what the console already shows comes before the message
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "lumora: lost the connection to the display %s\n", name != nullptr ? name : "");
    quit(DisplayLost);
}

void takeXErrors() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD); // as SDL loaded it
    if (x11 == nullptr) return;
    auto setHandler = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
    if (setHandler != nullptr) setHandler(ignoreXError);
    auto setIOHandler = reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(dlsym(x11, "XSetIOErrorHandler"));
    if (setIOHandler != nullptr) setIOHandler(leaveOnLostDisplay);
    dlclose(x11);
}

// Only real displays: without one SDL would fall back to drawing nowhere.
void startVideo() {
    if (!driverChosenByUser())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
    // The machine layer's own signal handlers end the program cleanly.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A quiz waits for its player for as long as it takes: let the screen rest.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) cannotOpen(true);
    // On X the picture goes straight to the window's shared-memory image: no
    // 3-D driver is loaded, which keeps memory small.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        takeXErrors();
    }
}

// Room is left for the desktop's panels and the window's frame.
int firstScale() {
    SDL_Rect usable = {};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    int scale = std::min(usable.w * 9 / 10 / 320, usable.h * 9 / 10 / 240);
    return std::max(scale, 1);
}

// The same icon as the desktop's menu entry shows.
void setWindowIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(windowIconPixels),
                                                           windowIconSize, windowIconSize, 32,
                                                           windowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return; // a window without its icon still plays
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void createWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) startVideo();
    SDL_StopTextInput(); // keys only: no input method in the way
    int scale = firstScale();
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                              240 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr) cannotOpen(false);
    SDL_SetWindowMinimumSize(window, 320, 240);
    setWindowIcon();
    SDL_DisplayMode mode = {};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) sdlwindow::setRefreshRate(mode.refresh_rate);
    sdlwindow::forgetPresented();
}

// Full screen on X is the window manager's to give; without one (a kiosk)
// nobody would act on the request and the picture would be drawn for a screen
// the window does not cover.
bool windowManagerRunning() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                 &count, &after, &data);
    bool running = got == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr) XFree(data);
    return running;
}

void toggleCoveringScreen() {
    SDL_Rect screen = {};
    if (!coveringScreen) {
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
        SDL_GetWindowPosition(window, &windowedPlace.x, &windowedPlace.y);
        SDL_GetWindowSize(window, &windowedPlace.w, &windowedPlace.h);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
    } else {
        SDL_SetWindowSize(window, windowedPlace.w, windowedPlace.h);
        SDL_SetWindowPosition(window, windowedPlace.x, windowedPlace.y);
    }
    coveringScreen = !coveringScreen;
}

} // namespace

namespace sdlwindow {

void* windowHandle() { return window; }

bool windowShown() {
    if (window == nullptr || !shown) return false;
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void showWindow() {
    if (window == nullptr) createWindow();
    if (!shown) SDL_ShowWindow(window);
    shown = true;
    requestRedraw();
}

void hideWindow() {
    if (window == nullptr || !shown) return;
    pointerLeft();
    SDL_HideWindow(window);
    shown = false;
}

void closeWindow() {
    if (displayLost) {
        window = nullptr; // SDL would ask the server that is gone
        return;
    }
    if (window != nullptr) {
        pointerLeft();
        forgetPresented();
        SDL_DestroyWindow(window);
    }
    window = nullptr;
    shown = false;
    coveringScreen = false;
    if (SDL_WasInit(0) != 0) SDL_Quit();
}

void toggleFullscreen() {
    if (window == nullptr) return;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (coveringScreen || (!full && !windowManagerRunning())) {
        toggleCoveringScreen();
    } else {
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    requestRedraw();
}

void setTitle(const char* text) {
    title = text;
    if (window != nullptr) SDL_SetWindowTitle(window, title.c_str());
}

} // namespace sdlwindow
