// Time from starting `lumora SLIDEFILE` to its first frame on the display:
// the window is found by its title and read back until it holds a picture
// (the control-mode screen's first frame already shows the logo).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Xlib's default handler ends the process on a protocol error. With this one, a request on a
// window that has just vanished merely fails, and the polling goes on.
int ignoreErrors(Display*, XErrorEvent*) { return 0; } // the window may come and go

// Searches only the root's direct children and returns 0 when none matches yet.
Window findLumora(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            // The title need only begin with these six letters. The window must also be viewable,
            // since XGetImage fails on an unmapped one.
            if (std::strncmp(name, "Lumora", 6) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    // Xlib allocates the child list and each fetched name, and the caller has to free them.
    if (children != nullptr) XFree(children);
    return found;
}

// Samples every second pixel of every second row and stops at the first that is not 0, so an
// all-black window does not count as a picture.
bool showsPicture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool lit = false;
    for (int y = 0; y < image->height && !lit; y += 2)
        for (int x = 0; x < image->width && !lit; x += 2) lit = XGetPixel(image, x, y) != 0;
    XDestroyImage(image);
    return lit;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_first_frame LUMORA SLIDEFILE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 2;
    XSetErrorHandler(ignoreErrors);
    // Taken before the fork, so process creation and program loading are part of the result.
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        // Keeps the child's output away from the single number this program prints.
        freopen("/dev/null", "w", stdout);
        execl(argv[1], argv[1], argv[2], static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // Stays -1 when no picture appears within 20 seconds; that is then printed and the exit status
    // is 1.
    double milliseconds = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        Window window = findLumora(display);
        if (window != 0 && showsPicture(display, window)) {
            milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The child is stopped and reaped on success and on timeout alike.
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%.0f\n", milliseconds);
    return milliseconds < 0 ? 1 : 0;
}
