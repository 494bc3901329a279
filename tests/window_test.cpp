// The real window under a virtual X display: driven with real X key and mouse
// events, its screenshots compared with lumora-replay's snaps of the same
// states, and closing it quits as ESC does. Skipped where no X tools exist.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define LUMORA_HAVE_XLIB 1
#endif

#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/snap.h"

namespace {

using Clock = std::chrono::steady_clock;

bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (::access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

// Runs a shell command with a time limit; its standard output.
std::string shell(const std::string& command, int seconds = 10) {
    std::string line = "timeout -k 2 " + std::to_string(seconds) + " " + command + " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
    return out;
}

pid_t spawn(const std::vector<std::string>& argv, const std::string& directory, const std::string& display,
            const std::string& outPath, int extraFd = -1) {
    pid_t child = ::fork();
    if (child != 0) return child;
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open((outPath + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (extraFd >= 0) ::dup2(extraFd, 3);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// The exit status, or -2 when the process had to be killed after `seconds`.
int waitFor(pid_t pid, int seconds) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

bool readPpm(const std::string& path, Shot* shot) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> shot->width >> shot->height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || shot->width <= 0 || shot->height <= 0) return false;
    shot->rgb.resize(static_cast<size_t>(shot->width) * static_cast<size_t>(shot->height) * 3);
    in.read(reinterpret_cast<char*>(shot->rgb.data()), static_cast<std::streamsize>(shot->rgb.size()));
    return in.good();
}

struct Zone {
    int x, y, radius;
};

// Where the 4:3 picture lies in a window of this size.
struct Picture {
    int left, top, width, height;
};

Picture pictureIn(int windowWidth, int windowHeight) {
    int width = windowWidth, height = windowWidth * 3 / 4;
    if (height > windowHeight) {
        height = windowHeight;
        width = windowHeight * 4 / 3;
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

// Framebuffer pixels whose colour in the window differs from the snap's,
// sampled at each pixel's centre (the fit keeps centres pure at 3 times and
// more), outside the zones where the picture moves by itself.
int mismatches(const Shot& shot, const Snap& snap, const std::vector<Zone>& moving) {
    auto [left, top, width, height] = pictureIn(shot.width, shot.height);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool skip = false;
            for (const Zone& zone : moving)
                skip |= std::abs(x - zone.x) <= zone.radius && std::abs(y - zone.y) <= zone.radius;
            if (skip) continue;
            int sx = left + (2 * x + 1) * width / 640, sy = top + (2 * y + 1) * height / 400;
            const uint8_t* got = &shot.rgb[(static_cast<size_t>(sy) * shot.width + sx) * 3];
            const uint8_t* want = &snap.palette[snap.at(x, y) * 3u];
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) ++wrong;
        }
    }
    return wrong;
}

#ifdef LUMORA_HAVE_XLIB
// What a window manager sends when the user clicks the close box.
bool askToClose(const std::string& display, unsigned long window) {
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    if (x11 == nullptr) return false;
    auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(::dlsym(x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(::dlsym(x11, "XInternAtom"));
    auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(::dlsym(x11, "XSendEvent"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(::dlsym(x11, "XCloseDisplay"));
    if (!openDisplay || !internAtom || !sendEvent || !closeDisplay) return false;
    Display* connection = openDisplay(display.c_str());
    if (connection == nullptr) return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = internAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(internAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    bool sent = sendEvent(connection, window, False, NoEventMask, &event) != 0;
    closeDisplay(connection); // flushes the request
    return sent;
}
#endif

// Driver position (314, 143) is where the mouse area starts the arrow.
constexpr int ArrowX = 314, ArrowY = 143;

// The sparkles come and go at two corners of the panel.
const std::vector<Zone> Sparkles = {{79, 29, 6}, {241, 121, 6}};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "timeout"})
            if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
        if (::access(buildPath("lumora").c_str(), X_OK) != 0) GTEST_SKIP() << "built without the window";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        dir = quizDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A sanitized build: the desktop bus library keeps a block until exit, not ours to free.
        std::ofstream(dir + "/leaks.supp") << "leak:libdbus-1.so\n";
        server = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, dir, "",
                       dir + "/xvfb.log", fds[1]);
        ::close(fds[1]);
        std::string number;
        char c;
        auto deadline = Clock::now() + std::chrono::seconds(15);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
            ssize_t got = ::read(fds[0], &c, 1);
            if (got == 1) number += c;
            else if (got == 0) break;
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start: " << readText(dir + "/xvfb.log.err");
        display = ":" + number.substr(0, number.find('\n'));
        // A window manager, where installed, makes the desktop a player's and
        // lets the window go full screen.
        if (!onPath("openbox")) return;
        manager = spawn({"openbox"}, dir, display, dir + "/openbox.log");
        auto ready = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < ready && xdotool("get_num_desktops").empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // It answers before it takes windows in: one mapped too soon stays hidden.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }

    void TearDown() override {
        if (game > 0) waitFor(game, 0);
        if (manager > 0) {
            ::kill(manager, SIGTERM);
            waitFor(manager, 10);
        }
        if (server > 0) {
            ::kill(server, SIGTERM);
            waitFor(server, 10);
        }
    }

    void startGame() {
        std::string leaks = "suppressions=" + dir + "/leaks.supp";
        const char* options = std::getenv("LSAN_OPTIONS");
        ::setenv("LSAN_OPTIONS", options ? (std::string(options) + ":" + leaks).c_str() : leaks.c_str(), 1);
        game = spawn({buildPath("lumora"), "QUIZ.LUM"}, dir, display, dir + "/lumora.out");
        if (options != nullptr) {
            ::setenv("LSAN_OPTIONS", options, 1);
        } else {
            ::unsetenv("LSAN_OPTIONS");
        }
        std::string found = xdotool("search --sync --onlyvisible --name '^Lumora'", 20);
        ASSERT_FALSE(found.empty()) << "no window: " << readText(dir + "/lumora.out.err");
        window = std::stoul(found);
    }

    std::string xdotool(const std::string& arguments, int seconds = 10) {
        return shell("env DISPLAY=" + display + " xdotool " + arguments, seconds);
    }

    // Waits until the window shows the snap's picture; the last count of differing pixels.
    int settlesOn(const Snap& snap, const std::vector<Zone>& moving = {}, int seconds = 20) {
        auto deadline = Clock::now() + std::chrono::seconds(seconds);
        int wrong = -1;
        std::string path = dir + "/window.ppm";
        while (Clock::now() < deadline) {
            shell("import -display " + display + " -window " + std::to_string(window) + " -depth 8 ppm:" + path);
            Shot shot;
            if (readPpm(path, &shot) && (wrong = mismatches(shot, snap, moving)) == 0) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return wrong;
    }

    // Moves the host pointer over the pixel at driver position (x, y): keys
    // then go to the window, and the mouse driver reads that position.
    void pointAt(int x, int y) {
        Picture picture = pictureIn(960, 720);
        int windowX = picture.left + (x + 1) * picture.width / 640;
        int windowY = picture.top + (2 * y + 1) * picture.height / 400;
        xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(windowX) + " " +
                std::to_string(windowY));
    }

    // Keys go to the window with the input focus: give it to the game's.
    void press(const std::string& keys) {
        std::string id = std::to_string(window);
        if (manager > 0) xdotool("windowactivate --sync " + id, 5);
        xdotool("windowfocus --sync " + id, 5);
        xdotool("key --delay 150 " + keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // Starts the game and takes it, with `modeKey`, from the control-mode
    // screen to a menu that looks like `menu`.
    void openMenu(const std::string& modeKey, const Snap& menu) {
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_EQ(settlesOn(replaySnap("wait 60\n", "control.png"), Sparkles), 0);
        pointAt(ArrowX, ArrowY);
        press(modeKey);
        ASSERT_EQ(settlesOn(menu, {}, 40), 0);
    }

    Snap replaySnap(const std::string& script, const std::string& name, uint32_t clock = 0) {
        RunResult run = runReplay(script + "snap " + name + "\n", {"QUIZ.LUM"}, dir,
                                  {"--clock", std::to_string(clock)});
        EXPECT_EQ(run.status, 3) << run.err;
        Snap snap;
        EXPECT_TRUE(readSnap(dir + "/" + name, &snap));
        return snap;
    }

    std::string dir, display;
    pid_t server = -1, manager = -1, game = -1;
    unsigned long window = 0;
};


TEST_F(Window, ShowsTheControlModeScreenAsTheReplayDoes) {
    Snap snap = replaySnap("wait 60\n", "control.png");
    ASSERT_NO_FATAL_FAILURE(startGame());
    EXPECT_EQ(settlesOn(snap, Sparkles), 0);
    // The first window is the largest whole multiple of 320 by 240 that fits well.
    EXPECT_NE(xdotool("getwindowgeometry " + std::to_string(window)).find("960x720"), std::string::npos);
    EXPECT_EQ(xdotool("getwindowname " + std::to_string(window)), "Lumora - Test Quiz\n");
}

TEST(WindowWithoutDisplay, SaysSoAndFails) {
    if (::access(buildPath("lumora").c_str(), X_OK) != 0) GTEST_SKIP() << "built without the window";
    std::string dir = quizDirectory("nodisplay");
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        ::unsetenv(name);
    }
    RunResult run = runProgram(buildPath("lumora"), {"QUIZ.LUM"}, dir, 30);
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "Now loading slides ....................");
    EXPECT_EQ(run.err, "lumora: cannot open a window: no display (DISPLAY is not set)\n");
}

// The menu waits for a pick from tick 500 on; the keyboard arrow starts on button 20.
constexpr int MenuReady = 500;
const std::string ToMenu = "wait 60\nkey F1\nwait 440\n";
// With NumLock on, the keypad gives digits: 8 and 2 still move the arrow
// (keys count by scan code), 6 moves it to Start and keypad Enter chooses.
const std::string KeypadUp = "key 0x4838\nwait 20\n";
const std::string KeypadToTurn = "key 0x5032\nkey 0x4D36\nkey RETURN\nwait 100\n";

TEST_F(Window, KeysLeadToTheMenuAndATurnAsInTheReplay) {
    Snap menu = replaySnap(ToMenu, "menu.png");
    ASSERT_NO_FATAL_FAILURE(openMenu("F1", menu));
    press("Num_Lock KP_8");
    ASSERT_EQ(settlesOn(replaySnap(ToMenu + KeypadUp, "up.png"), {}, 10), 0);

    // The slide depends on the calendar second the turn starts in: replay
    // from the seconds around it and expect one of them to match exactly.
    press("KP_2 KP_6 KP_Enter");
    uint32_t turnStart = static_cast<uint32_t>(std::time(nullptr)) - (MenuReady + 20) * 65536 / 1193182;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int best = -1;
    for (uint32_t clock = turnStart - 3; clock <= turnStart + 2 && best != 0; ++clock) {
        int wrong = settlesOn(replaySnap(ToMenu + KeypadUp + KeypadToTurn, "turn.png", clock), {}, 1);
        if (best < 0 || wrong < best) best = wrong;
    }
    EXPECT_EQ(best, 0);
}

TEST_F(Window, TheMousePicksAtThePixelUnderThePointer) {
    // Button 20, Instructions, has its centre at pixel (159, 189).
    const std::string toMenu = "wait 60\nkey F2\nwait 440\n";
    Snap instructions = replaySnap(toMenu + "mouse 318 189\nwait 1\nclick\nwait 150\n", "mouse.png");
    ASSERT_NO_FATAL_FAILURE(openMenu("F2", replaySnap(toMenu, "menu.png")));
    pointAt(318, 189);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool("mousedown 1 mouseup 1"); // press and release at once: the program must still see it down
    EXPECT_EQ(settlesOn(instructions, {}, 20), 0);
}

TEST_F(Window, AltEnterAndF11SwitchToFullScreenAndBack) {
    if (manager < 0) GTEST_SKIP() << "needs a window manager (openbox)";
    Snap menu = replaySnap(ToMenu, "menu.png");
    ASSERT_NO_FATAL_FAILURE(openMenu("F1", menu));
    // Had the game seen Alt+Enter, it would have chosen Instructions.
    std::string id = std::to_string(window);
    press("alt+Return");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_NE(xdotool("getwindowgeometry " + id).find("1280x1024"), std::string::npos);
    EXPECT_EQ(settlesOn(menu, {}, 5), 0);
    press("F11");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_NE(xdotool("getwindowgeometry " + id).find("960x720"), std::string::npos);
    EXPECT_EQ(settlesOn(menu, {}, 5), 0);
}

#ifdef LUMORA_HAVE_XLIB
TEST_F(Window, ClosingTheWindowQuitsWithTheClosingText) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_EQ(settlesOn(replaySnap("wait 60\n", "control.png"), Sparkles), 0);
    ASSERT_TRUE(askToClose(display, window));
    int status = waitFor(game, 20);
    game = -1;
    EXPECT_EQ(status, 0) << readText(dir + "/lumora.out.err");
    std::string out = readText(dir + "/lumora.out");
    EXPECT_NE(out.find("Well ! how did you score ?"), std::string::npos);
    EXPECT_NE(out.find("Bye for now !"), std::string::npos);
}
#endif

} // namespace
