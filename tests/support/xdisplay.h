// A virtual X display for the tests that drive the real window: Xvfb on a
// display number it picks itself, a window manager when asked for, the
// tests' own connection to it (to find windows, read their pictures and wait
// on their events) and xdotool for the player's keys and mouse. Every wait is
// on a condition, woken by the server's events, with a deadline that only
// catches a hang.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/snap.h"

bool onPath(const std::string& tool);

// Asks `condition` again every `interval` until it holds; `limit` only
// catches a hang. For what can only be asked (a window's pixels, its focus, a
// terminal's mode); a process's end is waited for with waitForEnd.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds interval = std::chrono::milliseconds(50));

// Starts `argv` in `directory`, its output to `outPath` (and `outPath`.err),
// with DISPLAY set when `display` is not empty, and the standard descriptors
// in `closed` (0, 1, 2) left closed.
pid_t spawnProgram(const std::vector<std::string>& argv, const std::string& directory, const std::string& display,
                   const std::string& outPath, const std::vector<int>& closed = {});

// Waits (asleep, until it ends or `limit` passes) for the child `pid` to end;
// true, with its wait status in `status`, when it did.
bool waitForEnd(pid_t pid, std::chrono::milliseconds limit, int* status);

// The exit status (128 + signal when killed by one), or -2 when the process
// was still there after `limit` and had to be killed.
int waitForExit(pid_t pid, std::chrono::milliseconds limit);

typedef struct _XDisplay Display; // Xlib's, kept out of the tests that include this

struct XDisplay {
    std::string name; // ":N"
    pid_t server = -1;
    pid_t manager = -1;
    Display* connection = nullptr; // the tests' own, closed before the server ends
    int damageEvent = 0;           // the Damage extension's first event code
};

// Starts Xvfb with a screen of `width` by `height` and, with `withManager`,
// openbox, returning once the manager has taken over the screen. False with
// the reason in `why`.
bool startDisplay(XDisplay* display, const std::string& directory, int width, int height, bool withManager,
                  std::string* why);
void stopDisplay(XDisplay* display);
bool serverRunning(const XDisplay& display); // for the message when a window never came

// Runs xdotool with `arguments` (words as the shell splits them) on the
// display, for the keys and the mouse; its standard output, or nothing when
// it failed.
std::string xdotool(const XDisplay& display, const std::string& arguments, int seconds = 30);

// The first window whose name starts with `prefix` (only a mapped one with
// `onlyVisible`); 0 when there is none.
unsigned long findWindow(const XDisplay& display, const std::string& prefix, bool onlyVisible);

// The first visible window whose name starts with `prefix`, once it is
// mapped; 0 when none came within `limit`.
unsigned long waitForWindow(const XDisplay& display, const std::string& prefix, std::chrono::milliseconds limit);

// Waits until no window's name starts with `prefix`.
bool waitForNoWindow(const XDisplay& display, const std::string& prefix, std::chrono::milliseconds limit);

// Gives `window` the input focus (activating it first under a window
// manager) and waits until the server reports it focused.
bool focusWindow(const XDisplay& display, unsigned long window);

// The window's size and name as the server has them.
bool windowSize(const XDisplay& display, unsigned long window, int* width, int* height);
// The name as UTF-8 (_NET_WM_NAME), as desktops show it.
std::string windowName(const XDisplay& display, unsigned long window);

// Waits until the window is `width` by `height`.
bool waitForSize(const XDisplay& display, unsigned long window, int width, int height,
                 std::chrono::milliseconds limit);

// ---- What the window shows ------------------------------------------------------

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// The window's picture as the server has it; false when it could not be taken.
bool screenshot(const XDisplay& display, unsigned long window, Shot* shot);

// Writes the shot as a PPM picture, to look at when a test fails.
void writeShot(const Shot& shot, const std::string& path);

struct Zone {
    int x, y, radius;
};

// Where the 4:3 picture lies in a window of this size: where the window puts
// it (its placement has a table test of its own, window_layout_test).
struct Picture {
    int left, top, width, height;
};
Picture pictureIn(int windowWidth, int windowHeight);

// Framebuffer pixels whose colour in the window differs from the snap's,
// sampled at each pixel's centre (the fit keeps centres pure at 3 times and
// more), outside the zones where the picture moves by itself.
int mismatches(const Shot& shot, const Snap& snap, const std::vector<Zone>& moving);

// Waits until the window shows the snap's picture, looking again whenever
// the server reports that it drew into it; the last count of differing
// pixels (0 when it did), the last picture left in `path` when it did not.
int windowSettlesOn(const XDisplay& display, unsigned long window, const Snap& snap, const std::string& path,
                    const std::vector<Zone>& moving, std::chrono::milliseconds limit);
