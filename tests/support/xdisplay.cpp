/*
 * Runs programs on an Xvfb display of their own and checks what their windows show. startDisplay
 * launches the server, connects to it and may add openbox; the XDisplay it fills carries the
 * connection and process ids that the later calls use, until stopDisplay ends them. The window
 * functions send requests over that connection, and their waits sleep until an X event suggests
 * looking again. windowSettlesOn joins the parts: it captures the window after each drawing and
 * compares it with a replay's snap.
 */
#include "support/xdisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include "backends/sdl/scale.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    // With PATH unset the stream is empty, the loop does not run and the tool counts as not found.
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (::access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds interval) {
    // The condition is asked before the clock is looked at, so it runs at least once even with a
    // limit of 0, and once more after the last sleep.
    auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

namespace {

// Forks and runs `argv` with its input from /dev/null and its output in `outPath` and
// `outPath`.err. The parent gets the child's pid, or -1 when the fork failed; a program that
// cannot be run shows up as exit status 127.
pid_t spawnWith(const std::vector<std::string>& argv, const std::string& directory, const std::string& display,
                const std::string& outPath, int fd3, const std::vector<int>& closed = {}) {
    pid_t child = ::fork();
    if (child != 0) return child;
    int in = ::open("/dev/null", O_RDONLY);
    // Opened before the chdir below, so a relative `outPath` counts from the caller's directory,
    // not from the program's.
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open((outPath + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The copy on descriptor 3 stays open across exec; startServer has Xvfb write its display
    // number there.
    if (fd3 >= 0) ::dup2(fd3, 3);
    // Descriptors of the test process that the program must not inherit.
    for (int descriptor : closed) ::close(descriptor);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    // An empty name leaves DISPLAY as the test process has it.
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

std::string shell(const std::string& command, int seconds) {
    // `timeout` ends the command after `seconds`, and kills it 2 seconds later if it is still
    // there.
    std::string line = "timeout -k 2 " + std::to_string(seconds) + " " + command + " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    // Output counts only with exit status 0; a failed or timed-out command gives an empty string,
    // just like one that printed nothing.
    return ::pclose(pipe) == 0 ? out : "";
}

} // namespace

pid_t spawnProgram(const std::vector<std::string>& argv, const std::string& directory, const std::string& display,
                   const std::string& outPath, const std::vector<int>& closed) {
    return spawnWith(argv, directory, display, outPath, -1, closed);
}

// Waits for a child of this process to end within `limit`. True means it has been reaped and
// `status` is filled, so the pid must not be waited for or signalled again; false leaves it as it
// was.
bool waitForEnd(pid_t pid, std::chrono::milliseconds limit, int* status) {
    // The process's pidfd becomes readable when it ends: block on that, not on a polling loop.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd ready = {pidfd, POLLIN, 0};
        auto deadline = Clock::now() + limit;
        int left = 0;
        // A signal can interrupt poll; the time left is then worked out again, so interruptions do
        // not stretch the limit. It is held at 0 or more because a negative timeout would make
        // poll wait for ever.
        do {
            auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            left = static_cast<int>(std::max<std::chrono::milliseconds::rep>(remaining.count(), 0));
        } while (::poll(&ready, 1, left) < 0 && errno == EINTR);
        ::close(pidfd);
    }
    return ::waitpid(pid, status, WNOHANG) == pid;
}

// Gives the exit status, 128 + signal for a program a signal ended (SIGSEGV, 11, gives 139), or -2
// when the limit passed and it had to be killed. The pid is reaped either way.
int waitForExit(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    if (!waitForEnd(pid, limit, &status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

// Starts one Xvfb and reads the display number it chose; empty when it did not start.
std::string startServer(XDisplay* display, const std::string& directory, const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0) return "";
    // Without -noreset the server resets whenever its last client leaves (a
    // test's xdotool), and refuses the connections that come meanwhile.
    display->server = spawnWith({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                                directory, "", directory + "/xvfb.log", fds[1]);
    ::close(fds[1]);
    // This process has closed its copy of the write end, so a server that dies early leaves the
    // pipe at its end and the loop stops at once rather than after 60 seconds.
    std::string number;
    pollfd in = {fds[0], POLLIN, 0};
    char c = 0;
    auto deadline = Clock::now() + 60s;
    while (number.find('\n') == std::string::npos && Clock::now() < deadline && ::poll(&in, 1, 1000) >= 0) {
        // poll came back after its one second with nothing to read; the loop goes back to check
        // the deadline.
        if ((in.revents & (POLLIN | POLLHUP)) == 0) continue;
        if (::read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    ::close(fds[0]);
    // Without the newline the number may be cut short: a 1 could be the start of 12.
    if (number.find('\n') == std::string::npos) return "";
    return number.substr(0, number.find('\n'));
}

} // namespace

// On failure `why` holds the reason, and whatever was already started stays recorded in `display`,
// where stopDisplay finds it.
bool startDisplay(XDisplay* display, const std::string& directory, int width, int height, bool withManager,
                  std::string* why) {
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string number = startServer(display, directory, screen);
    if (number.empty()) {
        *why = "Xvfb did not start";
        return false;
    }
    display->name = ":" + number;
    // It names its display once it listens, so the connection comes at once.
    display->connection = XOpenDisplay(display->name.c_str());
    if (display->connection == nullptr) {
        *why = "Xvfb on " + display->name + " does not answer";
        return false;
    }
    int errorBase = 0;
    // Asked on this connection before windowSettlesOn makes use of the extension.
    if (!XDamageQueryExtension(display->connection, &display->damageEvent, &errorBase)) {
        *why = "Xvfb on " + display->name + " has no DAMAGE extension";
        return false;
    }
    // The root then reports its child windows being created, mapped, moved or destroyed, which
    // wakes waitOnEvents.
    XSelectInput(display->connection, DefaultRootWindow(display->connection), SubstructureNotifyMask);
    if (!withManager) return true;
    // Windows mapped while it starts up may stay hidden for good: it is ready
    // once it runs its start-up command, after its own start-up.
    std::string readyFile = directory + "/openbox.ready";
    ::unlink(readyFile.c_str()); // a display started again in the same folder
    display->manager = spawnProgram({"openbox", "--startup", "touch " + readyFile}, directory, display->name,
                                    directory + "/openbox.log");
    // openbox runs the touch command as its start-up command, so the file's appearance is the
    // signal.
    bool ready = waitUntil([&] { return ::access(readyFile.c_str(), F_OK) == 0; }, 60s);
    if (!ready) *why = "openbox did not take over the screen";
    return ready;
}

// Works on a display that started only in part and may be called twice: what is missing is
// skipped, and what is stopped is marked as gone.
void stopDisplay(XDisplay* display) {
    // Ours first: a connection whose server goes away ends the test process.
    if (display->connection != nullptr) XCloseDisplay(display->connection);
    display->connection = nullptr;
    // The manager goes first, while the server it is connected to still runs.
    for (pid_t* pid : {&display->manager, &display->server}) {
        if (*pid <= 0) continue;
        ::kill(*pid, SIGTERM);
        // Reaps the process, killing it if SIGTERM has not ended it within 10 seconds.
        waitForExit(*pid, 10s);
        *pid = -1;
    }
}

// The arguments pass through a shell, so the caller quotes them as needed. `env` sets DISPLAY
// because `timeout` expects a program there, not an assignment.
std::string xdotool(const XDisplay& display, const std::string& arguments, int seconds) {
    return shell("env DISPLAY=" + display.name + " xdotool " + arguments, seconds);
}

namespace {

// A window that went away between two requests is no failure of the test:
// the request just finds nothing.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// Puts ignoreError in place for a scope, as Xlib's default handler ends the process on a protocol
// error. Errors of requests without a reply arrive later, so a scope that sends such requests
// needs an XSync before it closes.
struct ErrorsIgnored {
    ErrorsIgnored() : previous(XSetErrorHandler(ignoreError)) {}
    ~ErrorsIgnored() { XSetErrorHandler(previous); }
    int (*previous)(Display*, XErrorEvent*);
};

bool nameStartsWith(Display* connection, Window window, const std::string& prefix) {
    char* name = nullptr;
    if (XFetchName(connection, window, &name) == 0 || name == nullptr) return false;
    // Searching backwards from position 0 can match only at the start, so "My Quiz" does not match
    // the prefix "Quiz". An empty prefix matches any window that has a name.
    bool starts = std::string(name).rfind(prefix, 0) == 0;
    XFree(name);
    return starts;
}

// Searches depth first and returns the first match, or 0. It has to go below the root's own
// children because a window manager puts a program's window inside a frame.
Window findBelow(Display* connection, Window parent, const std::string& prefix, bool onlyVisible) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(connection, parent, &root, &up, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        // The window may have gone since the tree was read; it is passed over.
        if (XGetWindowAttributes(connection, children[i], &attributes) == 0) continue;
        // Skipping the whole branch loses nothing, since a window is viewable only when its
        // ancestors are mapped too.
        if (onlyVisible && attributes.map_state != IsViewable) continue;
        found = nameStartsWith(connection, children[i], prefix)
                    ? children[i]
                    : findBelow(connection, children[i], prefix, onlyVisible);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Asks `condition` again whenever the server sends an event (the root's
// windows came, went or changed, the window drew, moved or got the focus),
// and at least every quarter of a second in case what changed sends none.
bool waitOnEvents(const XDisplay& display, const std::function<bool()>& condition,
                  std::chrono::milliseconds limit) {
    Display* connection = display.connection;
    if (connection == nullptr) return condition(); // the display was stopped: nothing will change
    auto deadline = Clock::now() + limit;
    while (!condition()) {
        auto now = Clock::now();
        if (now > deadline) return false;
        // Events already in Xlib's queue no longer make the socket readable, so poll may be used
        // only when the queue is empty.
        if (XPending(connection) == 0) {
            // The milliseconds are cut to a whole number and 1 is added, so 0.4 ms left waits 1 ms
            // instead of spinning with a timeout of 0.
            auto wait = std::min<Clock::duration>(deadline - now, 250ms);
            pollfd ready = {ConnectionNumber(connection), POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1);
        }
        // Empties the queue before the condition is asked again, so a burst of events costs one
        // check. The events are thrown away: a condition has to ask the server for its state, not
        // look for an event.
        while (XPending(connection) > 0) {
            XEvent event;
            XNextEvent(connection, &event);
        }
    }
    return true;
}

} // namespace

unsigned long findWindow(const XDisplay& display, const std::string& prefix, bool onlyVisible) {
    Display* connection = display.connection;
    if (connection == nullptr) return 0; // a display that was stopped holds no window
    ErrorsIgnored quiet;
    return findBelow(connection, DefaultRootWindow(connection), prefix, onlyVisible);
}

// The last search stays in `window`, so it is 0 when the time ran out.
unsigned long waitForWindow(const XDisplay& display, const std::string& prefix, std::chrono::milliseconds limit) {
    unsigned long window = 0;
    waitOnEvents(display, [&] { return (window = findWindow(display, prefix, true)) != 0; }, limit);
    return window;
}

bool waitForNoWindow(const XDisplay& display, const std::string& prefix, std::chrono::milliseconds limit) {
    // Hidden windows count here, so a window that was merely unmapped still keeps the wait going.
    return waitOnEvents(display, [&] { return findWindow(display, prefix, false) == 0; }, limit);
}

// Asks for the focus again at each wake-up until the server names `window` as its holder, for up
// to 60 seconds. The check comes before the request, so a window that already has the focus is
// left alone.
bool focusWindow(const XDisplay& display, unsigned long window) {
    ErrorsIgnored quiet;
    Display* connection = display.connection;
    // Lets the window's own focus changes wake the wait.
    XSelectInput(connection, window, FocusChangeMask | StructureNotifyMask);
    return waitOnEvents(display, [&] {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(connection, &focused, &revert);
        if (focused == window) return true;
        if (display.manager > 0) {
            // As a pager asks the window manager to raise and focus a window.
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(connection, "_NET_ACTIVE_WINDOW", False);
            event.xclient.format = 32;
            // 2 names the sender as a pager or similar tool, in the terms of the window manager
            // hints.
            event.xclient.data.l[0] = 2;
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(connection, DefaultRootWindow(connection), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }
        XSetInputFocus(connection, window, RevertToParent, CurrentTime);
        // Sends the requests and takes in their errors while they are still ignored, such as the
        // one for a window that is not yet viewable.
        XSync(connection, False);
        return false;
    }, 60s);
}

// False when the window is gone; `width` and `height` then keep their values.
bool windowSize(const XDisplay& display, unsigned long window, int* width, int* height) {
    ErrorsIgnored quiet;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display.connection, window, &attributes) == 0) return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

std::string windowName(const XDisplay& display, unsigned long window) {
    ErrorsIgnored quiet;
    Atom name = XInternAtom(display.connection, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display.connection, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // The length is counted in 4-byte units, so up to 4096 bytes of the name are read. A failed
    // request or a null result gives an empty name.
    if (XGetWindowProperty(display.connection, window, name, 0, 1024, False, utf8, &type, &format, &count, &left,
                           &data) != Success || data == nullptr)
        return "";
    std::string text(reinterpret_cast<const char*>(data), count);
    XFree(data);
    return text;
}

bool waitForSize(const XDisplay& display, unsigned long window, int width, int height,
                 std::chrono::milliseconds limit) {
    // A change of size sends a ConfigureNotify event, which wakes the wait below.
    XSelectInput(display.connection, window, FocusChangeMask | StructureNotifyMask);
    return waitOnEvents(display, [&] {
        int w = 0, h = 0;
        return windowSize(display, window, &w, &h) && w == width && h == height;
    }, limit);
}

// Takes the placement from the SDL backend's own function, so the tests look for the picture where
// that function puts it.
Picture pictureIn(int windowWidth, int windowHeight) {
    sdlwindow::Placement place = sdlwindow::placePicture(windowWidth, windowHeight);
    return {place.x, place.y, place.w, place.h};
}

// Counts the snap's pixels, out of 64 000, whose colour differs at the matching place in the
// window. Parts of the window outside the picture are not looked at.
int mismatches(const Shot& shot, const Snap& snap, const std::vector<Zone>& moving) {
    auto [left, top, width, height] = pictureIn(shot.width, shot.height);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool skip = false;
            // A zone is a square in snap pixels around its centre: radius 2 leaves out 5 by 5
            // pixels.
            for (const Zone& zone : moving)
                skip |= std::abs(x - zone.x) <= zone.radius && std::abs(y - zone.y) <= zone.radius;
            if (skip) continue;
            // Samples the middle of the block that a snap pixel covers. At a picture width of 960,
            // x = 1 covers columns 3 to 5 and gives 3 * 960 / 640 = 4.
            int sx = left + (2 * x + 1) * width / 640, sy = top + (2 * y + 1) * height / 400;
            const uint8_t* got = &shot.rgb[(static_cast<size_t>(sy) * shot.width + sx) * 3];
            const uint8_t* want = &snap.palette[snap.at(x, y) * 3u];
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) ++wrong;
        }
    }
    return wrong;
}


namespace {

// One colour of a pixel value: where its mask's bits stand and how many values they hold.
struct Channel {
    unsigned long mask = 0;
    int shift = 0;
    unsigned long top = 0;
};

// Mask 0xFF0000 gives shift 16 and top 255. The bits of the mask are taken to be adjacent.
Channel channelOf(unsigned long mask) {
    Channel channel{mask, 0, 0};
    // With no bit set the loop below would find no place to stop.
    if (mask == 0) return channel;
    while (((mask >> channel.shift) & 1) == 0) ++channel.shift;
    channel.top = mask >> channel.shift;
    return channel;
}

// The share of a pixel value that the channel selects, as 8 bits.
uint8_t component(unsigned long pixel, const Channel& channel) {
    if (channel.top == 0) return 0;
    unsigned long value = (pixel & channel.mask) >> channel.shift;
    // Narrower channels are stretched to the full range: of 5 bits, 31 becomes 255 and 16 becomes
    // 16 * 255 / 31 = 131.
    return static_cast<uint8_t>(channel.top == 255 ? value : value * 255 / channel.top);
}

} // namespace

bool screenshot(const XDisplay& display, unsigned long window, Shot* shot) {
    ErrorsIgnored quiet;
    Display* connection = display.connection;
    int width = 0, height = 0;
    // The image is asked for at the window's current size; if the window is gone, `shot` stays
    // unchanged.
    if (!windowSize(display, window, &width, &height)) return false;
    XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    shot->width = width;
    shot->height = height;
    shot->rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    uint8_t* out = shot->rgb.data();
    const Channel red = channelOf(image->red_mask), green = channelOf(image->green_mask),
                  blue = channelOf(image->blue_mask);
    // A window test looks at every frame the game draws: the usual 32-bit
    // pixels in this machine's byte order are read straight from the image.
    const uint32_t probe = 1;
    // The first byte of `probe` is 1 on a little-endian machine; the orders agree when both are
    // little-endian or neither is.
    const bool nativeOrder = (*reinterpret_cast<const uint8_t*>(&probe) == 1) == (image->byte_order == LSBFirst);
    const bool direct = image->bits_per_pixel == 32 && nativeOrder;
    for (int y = 0; y < height; ++y) {
        // Rows are bytes_per_line apart, which may be more than the width's worth of pixels.
        const char* row = image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < width; ++x) {
            unsigned long pixel = 0;
            if (direct) {
                uint32_t value;
                std::memcpy(&value, row + static_cast<ptrdiff_t>(x) * 4, sizeof value);
                pixel = value;
            } else {
                pixel = XGetPixel(image, x, y);
            }
            *out++ = component(pixel, red);
            *out++ = component(pixel, green);
            *out++ = component(pixel, blue);
        }
    }
    // Frees the pixel data along with the image.
    XDestroyImage(image);
    return true;
}

// Writes a binary PPM: a text header, then three bytes a pixel, just as `rgb` holds them.
void writeShot(const Shot& shot, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
}

// Returns 0 once the window matches the snap, otherwise the mismatch count of the last capture, or
// -1 when none succeeded. If there was a capture but no match, the last one is written to `path`.
int windowSettlesOn(const XDisplay& display, unsigned long window, const Snap& snap, const std::string& path,
                    const std::vector<Zone>& moving, std::chrono::milliseconds limit) {
    Display* connection = display.connection;
    // Damage reports the first drawing after each subtract: look again then.
    Damage damage = XDamageCreate(connection, window, XDamageReportNonEmpty);
    int wrong = -1;
    Shot shot;
    waitOnEvents(display, [&] {
        // Subtracting comes before the capture: a frame drawn in between or later then raises a
        // new event. The other way round, a frame drawn after the capture could be cleared without
        // being looked at.
        XDamageSubtract(connection, damage, None, None);
        return screenshot(display, window, &shot) && (wrong = mismatches(shot, snap, moving)) == 0;
    }, limit);
    {
        ErrorsIgnored quiet; // the window may be gone
        XDamageDestroy(connection, damage);
        // Brings in any error from the destroy while the handler that ignores it is still in
        // place.
        XSync(connection, False);
    }
    if (wrong != 0 && shot.width > 0) writeShot(shot, path);
    return wrong;
}

// waitpid returns 0 while the server runs. Once it has ended, this call reaps it, and later calls
// get -1, which also counts as not running.
bool serverRunning(const XDisplay& display) {
    return display.server > 0 && ::waitpid(display.server, nullptr, WNOHANG) == 0;
}
