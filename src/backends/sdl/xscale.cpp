// The picture scaled by the X server: only the 320 by 200 picture, through
// the DAC, is sent (shared memory when the server allows it) into a pixmap,
// and the server scales it into the window, nearest pixel, so that a present
// costs the program a few hundred kilobytes at most whatever the window size.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include "backends/sdl/xscale.h"

#include "backends/sdl/present.h"
#include "backends/sdl/scale.h"
#include "backends/sdl/window.h"
#include "platform/platform.h"

namespace {

// Sends the picture through X resources kept in the variables below. serverScaling tries to build
// them once; when it returns true, a caller writes colour words through serverPixels and hands the
// changed box to serverPresent, which copies that box into the pixmap and has the server draw it
// scaled onto the window. serverPresent and blackWindow use the connection unchecked, so
// serverScaling must have succeeded first. forgetServerScaling frees everything and lets the next
// serverScaling call start over.
constexpr int Width = platform::FramebufferWidth;
constexpr int Height = platform::FramebufferHeight;

enum class State { Untried, Ready, Unavailable };
// Unavailable sticks until forgetServerScaling, so a failed setup is not tried again at every
// present.
State state = State::Untried;
Display* display = nullptr;
Window window = 0;
Pixmap pixmap = 0;
GC gc = nullptr;
Picture source = 0, destination = 0;
XImage* image = nullptr;
// The shared image keeps a pointer to this record and XShmPutImage reads it, so it must live as
// long as the image.
XShmSegmentInfo shm = {};
bool shared = false;
bool sharedPending = false; // the server may still be reading the shared image
uint32_t* pixels = nullptr;
sdlwindow::PictureRect scaledTo = {0, 0, 0, 0};

bool attachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Shared memory only works on a local server; a failed attach is an X error, caught here.
bool attachShared() {
    if (!XShmQueryExtension(display)) return false;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    image = XShmCreateImage(display, attributes.visual, 24, ZPixmap, nullptr, &shm, Width, Height);
    if (image == nullptr) return false;
    shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * Height, IPC_CREAT | 0600);
    if (shm.shmid >= 0) shm.shmaddr = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    if (shm.shmid < 0 || shm.shmaddr == reinterpret_cast<char*>(-1)) {
        if (shm.shmid >= 0) shmctl(shm.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        image = nullptr;
        return false;
    }
    image->data = shm.shmaddr;
    shm.readOnly = True;
    // Errors of earlier requests arrive now, at the handler they belong to, and are not mistaken
    // for a failed attach.
    XSync(display, False);
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(noteAttachError);
    XShmAttach(display, &shm);
    // XShmAttach only queues a request. This round trip brings back its error, if any, while
    // noteAttachError is still in place and before the flag is read.
    XSync(display, False);
    XSetErrorHandler(previous);
    shmctl(shm.shmid, IPC_RMID, nullptr); // freed once both sides let go
    if (attachFailed) {
        shmdt(shm.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
        return false;
    }
    return true;
}

// The fallback without shared memory. The pixels come from calloc because XDestroyImage hands them
// to free; until XCreateImage succeeds they are still ours to free.
bool plainImage() {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    char* data = static_cast<char*>(std::calloc(static_cast<size_t>(Width) * Height, 4));
    if (data == nullptr) return false;
    image = XCreateImage(display, attributes.visual, 24, ZPixmap, 0, data, Width, Height, 32, Width * 4);
    if (image == nullptr) std::free(data);
    return image != nullptr;
}

// May return false with some resources already made. display is set early so that release, which
// serverScaling calls on failure, can find and free them.
bool setUp() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(sdlwindow::windowHandle());
    if (sdlWindow == nullptr || !SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    int eventBase = 0, errorBase = 0;
    if (!XRenderQueryExtension(display, &eventBase, &errorBase)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    XRenderPictFormat* windowFormat = XRenderFindVisualFormat(display, attributes.visual);
    XRenderPictFormat* pictureFormat = XRenderFindStandardFormat(display, PictStandardRGB24);
    if (windowFormat == nullptr || pictureFormat == nullptr || attributes.depth < 24) return false;
    shared = attachShared();
    if (!shared && !plainImage()) return false;
    // The images hold 0x00RRGGBB words, as the colours are built.
    if (image->bits_per_pixel != 32 || image->red_mask != 0xFF0000 || image->blue_mask != 0xFF) return false;
    pixels = reinterpret_cast<uint32_t*>(image->data);
    pixmap = XCreatePixmap(display, window, Width, Height, 24);
    gc = XCreateGC(display, pixmap, 0, nullptr);
    source = XRenderCreatePicture(display, pixmap, pictureFormat, 0, nullptr);
    destination = XRenderCreatePicture(display, window, windowFormat, 0, nullptr);
    XRenderSetPictureFilter(display, source, FilterNearest, nullptr, 0);
    // A new source picture has no transform yet. A remembered size would make scaleTo skip setting
    // one when the new window has the same size as the old.
    scaledTo = {0, 0, 0, 0};
    return true;
}

// Copes with a half-finished setup by testing each handle. The connection is SDL's: it is not
// closed here, and must still be open when this runs.
void release() {
    if (display == nullptr) return;
    if (destination != 0) XRenderFreePicture(display, destination);
    if (source != 0) XRenderFreePicture(display, source);
    if (gc != nullptr) XFreeGC(display, gc);
    if (pixmap != 0) XFreePixmap(display, pixmap);
    if (image != nullptr) {
        if (shared) {
            XShmDetach(display, &shm);
            // The server has handled the detach, and any put queued before it, by the time the
            // memory is unmapped.
            XSync(display, False);
            shmdt(shm.shmaddr);
            image->data = nullptr;
        }
        XDestroyImage(image);
    }
    destination = source = 0;
    gc = nullptr;
    pixmap = 0;
    image = nullptr;
    pixels = nullptr;
    shared = sharedPending = false;
    display = nullptr;
}

// Output pixel d shows the source pixel under its centre: d + 0.5 times sources / outputs.
void scaleTo(sdlwindow::PictureRect target) {
    // Only the size matters here; the position goes into the composite call.
    if (target.w == scaledTo.w && target.h == scaledTo.h) return;
    // The transform leads from output to source. For a target 960 wide the factor is 320 / 960, so
    // output pixel 4, centre 4.5, lands at 1.5 and shows source pixel 1.
    XTransform transform = {{{XDoubleToFixed(static_cast<double>(Width) / target.w), 0, 0},
                             {0, XDoubleToFixed(static_cast<double>(Height) / target.h), 0},
                             {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(display, source, &transform);
    scaledTo = target;
}

void fillBlack(int x, int y, int width, int height) {
    // Bars may be empty, and a negative size would turn into a huge unsigned one.
    if (width <= 0 || height <= 0) return;
    XRenderColor black = {0, 0, 0, 0xFFFF};
    XRenderFillRectangle(display, PictOpSrc, destination, &black, x, y, static_cast<unsigned>(width),
                         static_cast<unsigned>(height));
}

// Rounds down here and up in lastOutput, so partly covered output pixels are included. From 320 to
// 800, source pixel 1 covers 2.5 to 5 and gives outputs 2 to 4.
int firstOutput(int pixel, int sources, int outputs) { return pixel * outputs / sources; }
int lastOutput(int pixel, int sources, int outputs) {
    int last = ((pixel + 1) * outputs + sources - 1) / sources - 1;
    return last < outputs - 1 ? last : outputs - 1;
}

} // namespace

namespace sdlwindow {

bool serverScaling() {
    if (state == State::Untried) {
        state = setUp() ? State::Ready : State::Unavailable;
        if (state == State::Unavailable) release();
    }
    return state == State::Ready;
}

void forgetServerScaling() {
    release();
    state = State::Untried;
}

uint32_t* serverPixels() {
    // Writing into the shared image while the server still reads it would tear the picture.
    if (sharedPending) XSync(display, False);
    sharedPending = false;
    return pixels;
}

void serverPresent(Box changed, PictureRect target, int windowWidth, int windowHeight, bool full) {
    // Top and bottom bars span the whole window, the side bars only the picture's height, so none
    // overlap.
    if (full) {
        fillBlack(0, 0, windowWidth, target.y);
        fillBlack(0, target.y + target.h, windowWidth, windowHeight - target.y - target.h);
        fillBlack(0, target.y, target.x, target.h);
        fillBlack(target.x + target.w, target.y, windowWidth - target.x - target.w, target.h);
    }
    // An empty box still lets the bars be painted, and a target without size must not reach the
    // division in scaleTo.
    if (changed.x1 >= changed.x0 && target.w > 0 && target.h > 0) {
        unsigned width = static_cast<unsigned>(changed.x1 - changed.x0 + 1);
        unsigned height = static_cast<unsigned>(changed.y1 - changed.y0 + 1);
        if (shared) {
            // The pixmap keeps the rest of the picture from earlier presents. No completion event
            // is requested; sharedPending makes serverPixels wait instead.
            XShmPutImage(display, pixmap, gc, image, changed.x0, changed.y0, changed.x0, changed.y0, width, height,
                         False);
            sharedPending = true;
        } else {
            XPutImage(display, pixmap, gc, image, changed.x0, changed.y0, changed.x0, changed.y0, width, height);
        }
        scaleTo(target);
        // Every window pixel whose centre may fall in the changed pixels.
        int x0 = firstOutput(changed.x0, Width, target.w), x1 = lastOutput(changed.x1, Width, target.w);
        int y0 = firstOutput(changed.y0, Height, target.h), y1 = lastOutput(changed.y1, Height, target.h);
        // The source position is in scaled pixels, as the transform is applied to it. With a
        // target 960 wide at x 20, changed column 10 gives 30 to 32, drawn at window columns 50 to
        // 52.
        XRenderComposite(display, PictOpSrc, source, None, destination, x0, y0, 0, 0, target.x + x0,
                         target.y + y0, static_cast<unsigned>(x1 - x0 + 1), static_cast<unsigned>(y1 - y0 + 1));
    }
    // Pushes the queued requests out without waiting for the server to carry them out.
    XFlush(display);
}

void blackWindow(int windowWidth, int windowHeight) {
    fillBlack(0, 0, windowWidth, windowHeight);
    XFlush(display);
}

void waitForDisplay() {
    if (display != nullptr) XSync(display, False);
    // After the sync no put is outstanding, so the next serverPixels call need not wait again.
    sharedPending = false;
}

} // namespace sdlwindow
