// The real window under a virtual X display: driven with real X key and mouse
// events, its screenshots compared with lumora-replay's snaps of the same
// states, and closing it quits as ESC does. Skipped where no X tools exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define LUMORA_HAVE_XLIB 1
#endif

#include "platform/colour.h"
#include "support/console_texts.h"
#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/snap.h"
#include "support/xdisplay.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Only a hang runs into these.
constexpr auto Hang = 120s;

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

// Each test runs on a bare display (a kiosk) and under a window manager.
class Window : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "timeout"})
            if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
        if (managed() && !onPath("openbox")) GTEST_SKIP() << "openbox is not installed";
        if (::access(buildPath("lumora").c_str(), X_OK) != 0) GTEST_SKIP() << "built without the window";
        SlideFixture quiz;
        quiz.title = "Test Quiz \xC9t\xE9"; // "Été" in the code page's bytes
        dir = quizDirectory("window", quiz);
        // A sanitized build: the desktop bus library keeps a block until exit, not ours to free.
        std::ofstream(dir + "/leaks.supp") << "leak:libdbus-1.so\n";
        std::string why;
        ASSERT_TRUE(startDisplay(&x, dir, 1280, 1024, managed(), &why)) << why;
    }

    void TearDown() override {
        if (game > 0) waitForExit(game, 0s);
        stopDisplay(&x);
    }

    bool managed() const { return GetParam(); }

    // With the standard descriptors in `closed` left closed, and `arguments`
    // before the quiz on the command line.
    void startGame(const std::vector<int>& closed = {}, const std::vector<std::string>& arguments = {}) {
        std::string leaks = "suppressions=" + dir + "/leaks.supp";
        const char* options = std::getenv("LSAN_OPTIONS");
        ::setenv("LSAN_OPTIONS", options ? (std::string(options) + ":" + leaks).c_str() : leaks.c_str(), 1);
        std::vector<std::string> command = {buildPath("lumora")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back("QUIZ.LUM");
        game = spawnProgram(command, dir, x.name, dir + "/lumora.out", closed);
        if (options != nullptr) {
            ::setenv("LSAN_OPTIONS", options, 1);
        } else {
            ::unsetenv("LSAN_OPTIONS");
        }
        window = waitForWindow(x, "Lumora", Hang);
        ASSERT_NE(window, 0u) << "no window: " << textOf(dir + "/lumora.out.err")
                              << (serverRunning(x) ? "" : " (the X server has ended)");
        ASSERT_TRUE(focusWindow(x, window)) << "the window never got the focus";
    }

    std::string id() const { return std::to_string(window); }

    // Waits until the window shows the snap's picture; the last count of differing pixels.
    int settlesOn(const Snap& snap, const std::vector<Zone>& moving = {}) {
        return windowSettlesOn(x, window, snap, dir + "/window.ppm", moving, Hang);
    }

    // xdotool's move of the host pointer over the pixel at driver position (x, y).
    std::string moveTo(int driverX, int driverY) const {
        Picture picture = pictureIn(960, 720);
        int windowX = picture.left + (driverX + 1) * picture.width / 640;
        int windowY = picture.top + (2 * driverY + 1) * picture.height / 400;
        return "mousemove --window " + id() + " " + std::to_string(windowX) + " " + std::to_string(windowY);
    }

    // Keys go to the window with the input focus: give it to the game's first.
    void press(const std::string& keys) {
        ASSERT_TRUE(focusWindow(x, window));
        xdotool(x, "key " + keys);
    }

    // Starts the game and takes it, with `modeKey`, from the control-mode
    // screen to a menu that looks like `menu`.
    void openMenu(const std::string& modeKey, const Snap& menu, const std::vector<std::string>& arguments = {}) {
        ASSERT_NO_FATAL_FAILURE(startGame({}, arguments));
        ASSERT_EQ(settlesOn(replaySnap("wait 60\n", "control.png"), Sparkles), 0);
        xdotool(x, moveTo(ArrowX, ArrowY));
        ASSERT_NO_FATAL_FAILURE(press(modeKey));
        ASSERT_EQ(settlesOn(menu), 0);
    }

    Snap replaySnap(const std::string& script, const std::string& name, uint32_t clock = 0) {
        RunResult run = runReplay(script + "snap " + name + "\n", {"QUIZ.LUM"}, dir,
                                  {"--clock", std::to_string(clock)});
        EXPECT_EQ(run.status, 3) << run.err;
        Snap snap;
        EXPECT_TRUE(readSnap(dir + "/" + name, &snap));
        return snap;
    }

    // A turn's slide comes from the calendar second it starts in: replays of
    // `script` from clocks ever further round `clockNear` until one of them
    // shows what the window does. The last count of differing pixels.
    int settlesOnTurn(const std::string& script, uint32_t clockNear, uint32_t* clockFound = nullptr) {
        std::vector<Snap> candidates;
        int wrong = -1;
        uint32_t step = 0;
        waitUntil([&] {
            if (step < 200) {
                uint32_t clock = step % 2 ? clockNear - (step + 1) / 2 : clockNear + step / 2;
                candidates.push_back(replaySnap(script, "turn.png", clock));
                ++step;
            }
            Shot shot;
            if (!screenshot(x, window, &shot)) return false;
            for (uint32_t i = 0; i < candidates.size(); ++i) {
                int differing = mismatches(shot, candidates[i], {});
                if (wrong < 0 || differing < wrong) wrong = differing;
                if (differing == 0 && clockFound != nullptr) *clockFound = i % 2 ? clockNear - (i + 1) / 2 : clockNear + i / 2;
            }
            return wrong == 0;
        }, Hang, 10ms);
        return wrong;
    }

    std::string dir;
    XDisplay x;
    pid_t game = -1;
    unsigned long window = 0;
};

TEST_P(Window, ShowsTheControlModeScreenAsTheReplayDoes) {
    Snap snap = replaySnap("wait 60\n", "control.png");
    ASSERT_NO_FATAL_FAILURE(startGame());
    EXPECT_EQ(settlesOn(snap, Sparkles), 0);
    // The first window is the largest whole multiple of 320 by 240 that fits well.
    int width = 0, height = 0;
    ASSERT_TRUE(windowSize(x, window, &width, &height));
    EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), "960x720");
    EXPECT_EQ(windowName(x, window), "Lumora - Test Quiz \xC3\x89t\xC3\xA9");
}

TEST(WindowWithoutDisplay, SaysSoAndFails) {
    if (::access(buildPath("lumora").c_str(), X_OK) != 0) GTEST_SKIP() << "built without the window";
    std::string dir = quizDirectory("nodisplay");
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        ::unsetenv(name);
    }
    RunResult run = runProgram(buildPath("lumora"), {"QUIZ.LUM"}, dir, 120);
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, Loaded);
    EXPECT_EQ(run.err, "lumora: cannot open a window: no display (DISPLAY is not set)\n");
}

// A replay script and the script time it has reached, in ticks.
struct Played {
    std::string script;
    int64_t ticks = 0;
    void add(const std::string& lines, int64_t wait) {
        if (!lines.empty()) script += lines + "\n";
        if (wait > 0) script += "wait " + std::to_string(wait) + "\n";
        ticks += wait;
    }
    // The replay clock that starts a turn now in the same second as the window's.
    uint32_t clockNow() const {
        return static_cast<uint32_t>(std::time(nullptr) - static_cast<std::time_t>(ticks * 65536 / 1193182));
    }
};

// The menu waits for a pick from tick 500 on; the keyboard arrow starts on button 20.
const std::string ToMenu = "wait 60\nkey F1\nwait 440\n";
// With NumLock on, the keypad gives digits: 8 and 2 still move the arrow
// (keys count by scan code), 6 moves it to Start and keypad Enter chooses.
const std::string KeypadUp = "key 0x4838\nwait 20\n";
const std::string KeypadToTurn = "key 0x5032\nkey 0x4D36\nkey RETURN\nwait 100\n";

TEST_P(Window, KeysLeadToTheMenuAndATurnAsInTheReplay) {
    Snap menu = replaySnap(ToMenu, "menu.png");
    ASSERT_NO_FATAL_FAILURE(openMenu("F1", menu));
    ASSERT_NO_FATAL_FAILURE(press("Num_Lock KP_8"));
    ASSERT_EQ(settlesOn(replaySnap(ToMenu + KeypadUp, "up.png")), 0);
    ASSERT_NO_FATAL_FAILURE(press("KP_2 KP_6 KP_Enter"));
    Played played{ToMenu + KeypadUp, 520};
    EXPECT_EQ(settlesOnTurn(played.script + KeypadToTurn, played.clockNow()), 0);
}

// Moves and clicks with no delay between them, as a quick player makes them:
// each lands on the button the arrow went to. Then a click on a pointer at
// rest, and presses held while the picture shows the sunken button.
TEST_P(Window, EveryClickCountsWhereItLands) {
    Played played;
    played.add("", 60);
    played.add("key F2", 440); // the opening, as the window gets it below
    ASSERT_NO_FATAL_FAILURE(openMenu("F2", replaySnap(played.script, "menu.png")));
    // Instructions (button 20), Controls (19), Instructions again.
    for (int driverX : {318, 112, 318}) {
        xdotool(x, moveTo(driverX, 189) + " click 1");
        played.add("mouse " + std::to_string(driverX) + " 189\nclick", 150);
        ASSERT_EQ(settlesOn(replaySnap(played.script, "menu-click.png")), 0) << "at driver x " << driverX;
    }
    // Start, clicked once the arrow rests on it.
    xdotool(x, moveTo(560, 189));
    played.add("mouse 560 189", 5);
    ASSERT_EQ(settlesOn(replaySnap(played.script, "at-start.png")), 0);
    xdotool(x, "click 1");
    played.add("click", 100);
    uint32_t clock = 0;
    ASSERT_EQ(settlesOnTurn(played.script, played.clockNow(), &clock), 0);

    // In the turn: a quick click on Info, then quick presses held on Start
    // (which a turn ignores) and on button 1.
    xdotool(x, moveTo(450, 189) + " click 1");
    played.add("mouse 450 189\nclick", 20);
    ASSERT_EQ(settlesOn(replaySnap(played.script, "info.png", clock)), 0);
    xdotool(x, moveTo(560, 189) + " mousedown 1");
    played.add("mouse 560 189\nbutton down", 5);
    ASSERT_EQ(settlesOn(replaySnap(played.script, "start-down.png", clock)), 0);
    xdotool(x, "mouseup 1");
    played.add("button up", 5);
    ASSERT_EQ(settlesOn(replaySnap(played.script, "start-up.png", clock)), 0);
    xdotool(x, moveTo(108, 123) + " mousedown 1");
    played.add("mouse 108 123\nbutton down", 5);
    ASSERT_EQ(settlesOn(replaySnap(played.script, "answer-down.png", clock)), 0);
    xdotool(x, "mouseup 1");
}

// The test quiz's slide the window shows in its slide window, or -1: a few of
// its pixels, each the colour of that slide's palette entry there.
int slideInShot(const Shot& shot) {
    Picture picture = pictureIn(shot.width, shot.height);
    auto colourAt = [&](int x, int y) {
        int sx = picture.left + (2 * x + 1) * picture.width / 640, sy = picture.top + (2 * y + 1) * picture.height / 400;
        return &shot.rgb[(static_cast<size_t>(sy) * shot.width + sx) * 3];
    };
    for (int s = 0; s < 20; ++s) {
        bool all = true;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{37, 11}, std::pair{159, 99}}) {
            uint8_t entry[3];
            fixturePaletteEntry(s, fixturePixel(s, x, y), entry);
            const uint8_t* got = colourAt(10 + x, 9 + y);
            for (int c = 0; c < 3; ++c) all = all && got[c] == platform::widenComponent(entry[c]);
        }
        if (all) return s;
    }
    return -1;
}

// Asked for each picture once, a game in the window shows each of the 20
// slides once: RETURN answers each turn as soon as its slide shows.
TEST_P(Window, EachPictureOnceShowsEverySlideOnceInAGame) {
    ASSERT_NO_FATAL_FAILURE(openMenu("F1", replaySnap(ToMenu, "menu.png"), {"--each-picture-once"}));
    ASSERT_NO_FATAL_FAILURE(press("Right Return")); // Start
    std::vector<int> shown;
    for (int turn = 0; turn < 20; ++turn) {
        int slide = -1;
        ASSERT_TRUE(waitUntil([&] {
            Shot shot;
            if (!screenshot(x, window, &shot)) return false;
            slide = slideInShot(shot);
            return slide >= 0 && (shown.empty() || slide != shown.back());
        }, Hang, 20ms)) << "turn " << turn << " never showed a new slide";
        shown.push_back(slide);
        ASSERT_NO_FATAL_FAILURE(press(turn == 0 ? "Left Return" : "Return")); // from Start to button 20 first
    }
    std::vector<int> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    for (int s = 0; s < 20; ++s) EXPECT_EQ(sorted[s], s);
}

// Full screen shows the whole picture, with a window manager and without one.
TEST_P(Window, AltEnterAndF11SwitchToFullScreenAndBack) {
    Snap menu = replaySnap(ToMenu, "menu.png");
    ASSERT_NO_FATAL_FAILURE(openMenu("F1", menu));
    // Had the game seen Alt+Enter, it would have chosen Instructions.
    ASSERT_NO_FATAL_FAILURE(press("alt+Return"));
    EXPECT_TRUE(waitForSize(x, window, 1280, 1024, Hang));
    EXPECT_EQ(settlesOn(menu), 0);
    ASSERT_NO_FATAL_FAILURE(press("F11"));
    EXPECT_TRUE(waitForSize(x, window, 960, 720, Hang));
    EXPECT_EQ(settlesOn(menu), 0);
    ASSERT_NO_FATAL_FAILURE(press("F11"));
    EXPECT_TRUE(waitForSize(x, window, 1280, 1024, Hang));
    EXPECT_EQ(settlesOn(menu), 0);
}

#ifdef LUMORA_HAVE_XLIB
TEST_P(Window, ClosingTheWindowQuitsWithTheClosingText) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_EQ(settlesOn(replaySnap("wait 60\n", "control.png"), Sparkles), 0);
    ASSERT_TRUE(askToClose(x.name, window));
    int status = waitForExit(game, Hang);
    game = -1;
    EXPECT_EQ(status, 0) << textOf(dir + "/lumora.out.err");
    std::string out = textOf(dir + "/lumora.out");
    EXPECT_NE(out.find("Well ! how did you score ?"), std::string::npos);
    EXPECT_NE(out.find("Bye for now !"), std::string::npos);
}
#endif

// Wherever the game is when its X server ends, it says so in one line and
// ends with its own status, instead of Xlib's message and the usage text's
// status. (At the closing text, on a terminal: tests/signals_test.cpp.)
TEST_P(Window, LosingTheDisplayEndsWithOneLineAndItsStatus) {
    struct Phase {
        const char* name;
        const char* modeKey; // none: the control-mode screen, still sparkling
    };
    for (const Phase& phase : {Phase{"the control-mode screen", ""}, Phase{"the keyboard's menu", "F1"},
                               Phase{"the mouse's menu", "F2"}}) {
        SCOPED_TRACE(phase.name);
        if (*phase.modeKey == 0) {
            ASSERT_NO_FATAL_FAILURE(startGame());
            ASSERT_EQ(settlesOn(replaySnap("wait 60\n", "control.png"), Sparkles), 0);
        } else {
            std::string toMenu = "wait 60\nkey " + std::string(phase.modeKey) + "\nwait 440\n";
            ASSERT_NO_FATAL_FAILURE(openMenu(phase.modeKey, replaySnap(toMenu, "menu.png")));
        }
        std::string lost = x.name;
        stopDisplay(&x);
        int status = waitForExit(game, Hang);
        game = -1;
        EXPECT_EQ(status, 2);
        // (A sanitized build's leak report may follow the message.)
        std::string err = textOf(dir + "/lumora.out.err");
        EXPECT_EQ(err.substr(0, err.find('\n') + 1), "lumora: lost the connection to the display " + lost + "\n");
        std::string why;
        ASSERT_TRUE(startDisplay(&x, dir, 1280, 1024, managed(), &why)) << why;
    }
}

// `lumora QUIZ.LUM >&-`: a descriptor left closed must not become the X
// connection, or the closing text would be written into it and the program
// would wait for the server for ever.
TEST_P(Window, ClosedStandardDescriptorsStillEndAtTheClosingText) {
    Snap menu = replaySnap(ToMenu, "menu.png");
    for (const std::vector<int>& closed : {std::vector<int>{1}, {2}, {0, 1, 2}}) {
        SCOPED_TRACE("closed: " + ::testing::PrintToString(closed));
        ASSERT_NO_FATAL_FAILURE(startGame(closed));
        ASSERT_EQ(settlesOn(replaySnap("wait 60\n", "control.png"), Sparkles), 0);
        ASSERT_NO_FATAL_FAILURE(press("F1"));
        ASSERT_EQ(settlesOn(menu), 0);
        ASSERT_NO_FATAL_FAILURE(press("Escape"));
        // Standard input is no terminal: the closing text scrolls away at once.
        int status = waitForExit(game, Hang);
        game = -1;
        EXPECT_EQ(status, 0);
        if (closed == std::vector<int>{2}) {
            EXPECT_NE(textOf(dir + "/lumora.out").find("Bye for now !"), std::string::npos);
        }
    }
}

std::string displayKind(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Managed" : "Bare"; }
INSTANTIATE_TEST_SUITE_P(On, Window, ::testing::Values(false, true), displayKind);

} // namespace
