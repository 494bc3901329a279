/*
 * Runs graphical programs on a private X server and compares what their windows show with a
 * replay's snap. startDisplay brings up Xvfb and, if wanted, openbox, and keeps their process ids
 * in the XDisplay for stopDisplay. Windows are found and focused through xdotool, then
 * photographed into a Shot that is compared with the Snap pixel by pixel. Since other processes
 * answer in their own time, nearly every step is repeated through waitUntil up to a time limit.
 */
#include "support/xdisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (::access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds interval) {
    // The condition is tried at least once, even with a limit of zero. The time is looked at only
    // between tries, so a slow condition can overrun the limit.
    auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

namespace {

pid_t spawnWith(const std::vector<std::string>& argv, const std::string& directory, const std::string& display,
                const std::string& outPath, int fd3, const std::vector<int>& closed = {}) {
    pid_t child = ::fork();
    // The parent leaves here with the child's id, or -1 when the fork failed; the rest runs in the
    // child, which must end in exec or _exit and never return.
    if (child != 0) return child;
    int in = ::open("/dev/null", O_RDONLY);
    // Opened before the change of directory below, so a relative path counts from the caller's
    // directory.
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open((outPath + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (fd3 >= 0) ::dup2(fd3, 3);
    // Closed only in the child; the caller's own descriptors stay open.
    for (int descriptor : closed) ::close(descriptor);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

std::string shell(const std::string& command, int seconds) {
    // A command that ignores the first signal is killed 2 seconds later, so the read below does
    // not wait for ever.
    std::string line = "timeout -k 2 " + std::to_string(seconds) + " " + command + " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    // A failing or timed-out command gives an empty text even if it printed something, which
    // callers take as no answer.
    return ::pclose(pipe) == 0 ? out : "";
}

} // namespace

pid_t spawnProgram(const std::vector<std::string>& argv, const std::string& directory, const std::string& display,
                   const std::string& outPath, const std::vector<int>& closed) {
    return spawnWith(argv, directory, display, outPath, -1, closed);
}

bool waitForEnd(pid_t pid, std::chrono::milliseconds limit, int* status) {
    // The process's pidfd becomes readable when it ends: block on that, not on a polling loop.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // Without a pidfd there is no waiting at all, just the single look at the process below.
    if (pidfd >= 0) {
        pollfd ready = {pidfd, POLLIN, 0};
        auto deadline = Clock::now() + limit;
        int left = 0;
        do {
            auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Worked out anew after each interrupting signal, so the total stays within the limit.
            // It is held at 0 or more because poll takes a negative time as no limit.
            left = static_cast<int>(std::max<std::chrono::milliseconds::rep>(remaining.count(), 0));
        } while (::poll(&ready, 1, left) < 0 && errno == EINTR);
        ::close(pidfd);
    }
    // Also collects the ended process, so its id must not be waited for again.
    return ::waitpid(pid, status, WNOHANG) == pid;
}

// Gives the exit status, 128 + signal (143 for SIGTERM), or -2 when the limit passed and the
// process had to be killed. The kill is followed by a wait, so no zombie remains.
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
    // With the parent's writing end closed, a server that dies early ends the pipe, and the read
    // below returns 0 instead of blocking.
    std::string number;
    pollfd in = {fds[0], POLLIN, 0};
    char c = 0;
    auto deadline = Clock::now() + 60s;
    // Polls for at most a second at a time so that the deadline is looked at again, and reads one
    // byte a time, as poll promises no more.
    while (number.find('\n') == std::string::npos && Clock::now() < deadline && ::poll(&in, 1, 1000) >= 0) {
        if ((in.revents & (POLLIN | POLLHUP)) == 0) continue;
        if (::read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    ::close(fds[0]);
    // Without the newline the number may be cut off, such as 1 for 12, so it is not used.
    if (number.find('\n') == std::string::npos) return "";
    return number.substr(0, number.find('\n'));
}

} // namespace

bool startDisplay(XDisplay* display, const std::string& directory, int width, int height, bool withManager,
                  std::string* why) {
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string number = startServer(display, directory, screen);
    if (number.empty()) {
        *why = "Xvfb did not start";
        return false;
    }
    display->name = ":" + number;
    // It names its display once it listens; a client's answer shows it serves.
    if (!waitUntil([&] { return !xdotool(*display, "getdisplaygeometry", 10).empty(); }, 60s)) {
        *why = "Xvfb on " + display->name + " does not answer";
        return false;
    }
    // On each failure the processes already started keep running with their ids in `display`, so
    // stopDisplay is still needed.
    if (!withManager) return true;
    // Windows mapped while it starts up may stay hidden for good: it is ready
    // once it runs its start-up command, after its own start-up.
    std::string readyFile = directory + "/openbox.ready";
    ::unlink(readyFile.c_str()); // a display started again in the same folder
    display->manager = spawnProgram({"openbox", "--startup", "touch " + readyFile}, directory, display->name,
                                    directory + "/openbox.log");
    bool ready = waitUntil([&] { return ::access(readyFile.c_str(), F_OK) == 0; }, 60s);
    if (!ready) *why = "openbox did not take over the screen";
    return ready;
}

void stopDisplay(XDisplay* display) {
    // The manager goes first, being a client of the server.
    for (pid_t* pid : {&display->manager, &display->server}) {
        // An id of -1 must not reach kill, which would then signal every process it may.
        if (*pid <= 0) continue;
        ::kill(*pid, SIGTERM);
        waitForExit(*pid, 10s);
        *pid = -1;
    }
}

std::string xdotool(const XDisplay& display, const std::string& arguments, int seconds) {
    // The arguments pass through a shell, so the caller must quote what the shell would interpret.
    return shell("env DISPLAY=" + display.name + " xdotool " + arguments, seconds);
}

unsigned long waitForWindow(const XDisplay& display, const std::string& prefix, std::chrono::milliseconds limit) {
    unsigned long window = 0;
    waitUntil([&] {
        std::string found = xdotool(display, "search --onlyvisible --name '^" + prefix + "'", 10);
        if (found.empty()) return false;
        // Several matches come one to a line; stoul stops at the first newline and so takes the
        // first. A result of 0 means that none appeared in time.
        window = std::stoul(found);
        return true;
    }, limit, 100ms);
    return window;
}

bool focusWindow(const XDisplay& display, unsigned long window) {
    std::string id = std::to_string(window);
    return waitUntil([&] {
        // Activation is a request to the window manager, so it is left out on a display that has
        // none.
        if (display.manager > 0) xdotool(display, "windowactivate --sync " + id, 10);
        xdotool(display, "windowfocus --sync " + id, 10);
        return xdotool(display, "getwindowfocus") == id + "\n";
    }, 60s, 100ms);
}

namespace {

bool readPpm(const std::string& path, Shot* shot) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> shot->width >> shot->height >> maximum;
    // Exactly one whitespace byte parts the header from the pixels; skipping more could swallow
    // pixel bytes.
    in.get();
    if (magic != "P6" || maximum != 255 || shot->width <= 0 || shot->height <= 0) return false;
    shot->rgb.resize(static_cast<size_t>(shot->width) * static_cast<size_t>(shot->height) * 3);
    in.read(reinterpret_cast<char*>(shot->rgb.data()), static_cast<std::streamsize>(shot->rgb.size()));
    // A file that ends too soon sets the failure state, so a half-written picture is refused.
    return in.good();
}

} // namespace

// The largest 4:3 area that fits the window, centred. In 1000 by 600 the full width would need a
// height of 750, so it becomes 800 by 600 with 100 left free on each side.
Picture pictureIn(int windowWidth, int windowHeight) {
    int width = windowWidth, height = windowWidth * 3 / 4;
    if (height > windowHeight) {
        height = windowHeight;
        width = windowHeight * 4 / 3;
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

int mismatches(const Shot& shot, const Snap& snap, const std::vector<Zone>& moving) {
    auto [left, top, width, height] = pictureIn(shot.width, shot.height);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool skip = false;
            // Zones are squares in the snap's 320 by 200 coordinates, for parts that may differ
            // between the two pictures.
            for (const Zone& zone : moving)
                skip |= std::abs(x - zone.x) <= zone.radius && std::abs(y - zone.y) <= zone.radius;
            if (skip) continue;
            // Samples the middle of each enlarged pixel, away from its edges: at a width of 640,
            // column 0 is read at 1 and column 319 at 639.
            int sx = left + (2 * x + 1) * width / 640, sy = top + (2 * y + 1) * height / 400;
            const uint8_t* got = &shot.rgb[(static_cast<size_t>(sy) * shot.width + sx) * 3];
            const uint8_t* want = &snap.palette[snap.at(x, y) * 3u];
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) ++wrong;
        }
    }
    return wrong;
}


bool screenshot(const XDisplay& display, unsigned long window, const std::string& path, Shot* shot) {
    // The depth of 8 gives the maximum of 255 that readPpm insists on.
    std::string command = "timeout -k 2 30 import -display " + display.name + " -window " + std::to_string(window) +
                          " -depth 8 ppm:" + path + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && readPpm(path, shot);
}

int windowSettlesOn(const XDisplay& display, unsigned long window, const Snap& snap, const std::string& path,
                    const std::vector<Zone>& moving, std::chrono::milliseconds limit) {
    // Stays -1 when no screenshot could be read; otherwise the last count of differing pixels is
    // returned, 0 on a match.
    int wrong = -1;
    waitUntil([&] {
        Shot shot;
        return screenshot(display, window, path, &shot) && (wrong = mismatches(shot, snap, moving)) == 0;
    }, limit, 100ms);
    return wrong;
}

bool serverRunning(const XDisplay& display) {
    // waitpid returns 0 only while the child is still running; once it has ended, this call
    // collects it.
    return display.server > 0 && ::waitpid(display.server, nullptr, WNOHANG) == 0;
}
