// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program cleanly with status
// 128 + signal: every wait of the machine acts on them at once, and a second
// signal ends the program from anywhere. In-process on the headless machine,
// then the real window program under a virtual X display on a
// pseudo-terminal, in the window and at the closing text's raw key wait. A
// closed standard output (SIGPIPE) ends nothing; nor does the display going
// away leave the terminal raw.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "backends/headless/headless.h"
#include "platform/platform.h"
#include "support/console_texts.h"
#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/snap.h"
#include "support/xdisplay.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// ---- In-process: each kind of wait, with a signal already pending ------------

struct Wait {
    const char* name;
    std::function<void()> run;
};

const Wait Waits[] = {
    {"tick wait", [] { platform::waitForTickChange(platform::readTickCount()); }},
    {"key read", [] { platform::keyboardRead(); }},
    {"key peek", [] { platform::keyboardPeek(); }},
    {"controller port", [] { platform::keyboardControllerData(); }},
    {"console key wait", [] { platform::consoleKeyWaiting(); }},
    {"mouse state", [] {
         int16_t buttons, x, y;
         platform::mouseDriverGetState(&buttons, &x, &y);
     }},
    {"mouse motion", [] {
         int16_t x, y;
         platform::mouseDriverReadMotion(&x, &y);
     }},
    {"file read", [] {
         int fds[2];
         if (::pipe(fds) != 0) return;
         uint8_t byte = 0;
         platform::fileRead(platform::fileOpenForReading(("/dev/fd/" + std::to_string(fds[0])).c_str()), &byte, 1);
     }},
};

// Input far in the future, so no wait ends the replay first; the machine
// powered on as a program's main does it, with the signals caught.
void startMachineWithInputLater() {
    platform::startUp();
    std::string error;
    ASSERT_TRUE(headless::parseScript("wait 100000\nkey A\n", "signals", &error)) << error;
    headless::start(true, 0);
}

const int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// The other signals that end a program by default, sent by kill or a timer.
const int OtherEndingSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR, SIGSTKFLT};

TEST(SignalsDeathTest, EveryWaitEndsTheProgramWithTheSignalsStatus) {
    for (int signal : EndingSignals) {
        for (const Wait& wait : Waits) {
            EXPECT_EXIT(
                {
                    startMachineWithInputLater();
                    std::raise(signal);
                    wait.run();
                    std::_Exit(99); // the wait went on regardless
                },
                ::testing::ExitedWithCode(128 + signal), "")
                << wait.name << ", signal " << signal;
        }
    }
}

// A slide file that is a pipe whose writer never writes keeps the loader's
// read waiting until the signal interrupts it.
TEST(SignalsDeathTest, EveryOtherEndingSignalEndsAWaitWithItsStatus) {
    for (int signal : OtherEndingSignals) {
        EXPECT_EXIT(
            {
                startMachineWithInputLater();
                std::raise(signal);
                platform::waitForTickChange(platform::readTickCount());
                std::_Exit(99);
            },
            ::testing::ExitedWithCode(128 + signal), "")
            << "signal " << signal;
    }
}

TEST(SignalsDeathTest, SignalEndsAReadThatWaitsForData) {
    platform::startUp();
    EXPECT_EXIT(
        {
            int fds[2];
            if (::pipe(fds) != 0) std::_Exit(98);
            int handle = platform::fileOpenForReading(("/dev/fd/" + std::to_string(fds[0])).c_str());
            pthread_t reader = ::pthread_self();
            std::thread([reader] {
                std::this_thread::sleep_for(100ms);
                ::pthread_kill(reader, SIGTERM);
            }).detach();
            uint8_t byte = 0;
            platform::fileRead(handle, &byte, 1);
            std::_Exit(99);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
}

// Between waits a signal is only noted; a second one does not wait for that.
TEST(SignalsDeathTest, ASecondSignalEndsTheProgramAtOnce) {
    platform::startUp();
    EXPECT_EXIT(
        {
            std::raise(SIGINT);
            std::raise(SIGTERM);
            std::_Exit(99);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
}

// ---- The window program under Xvfb, on a pseudo-terminal ---------------------

// Only a hang runs into these.
constexpr auto Hang = 120s;

class RealWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!onPath("Xvfb") || !onPath("xdotool") ||
            ::access(buildPath("lumora").c_str(), X_OK) != 0)
            return;
        std::string why;
        serverDir = scratchDirectory("signals-display");
        if (!startDisplay(&suiteDisplay, serverDir, 1024, 768, false, &why)) suiteDisplay.name.clear();
    }

    static void TearDownTestSuite() { stopDisplay(&suiteDisplay); }

    void SetUp() override {
        if (suiteDisplay.name.empty()) GTEST_SKIP() << "needs Xvfb, xdotool and the window program";
        dir = quizDirectory("signals");
        // A sanitized build: the desktop bus library keeps a block until exit, not ours to free.
        writeFile(dir + "/leaks.supp", {'l', 'e', 'a', 'k', ':', 'l', 'i', 'b', 'd', 'b', 'u', 's', '\n'});
    }

    void TearDown() override {
        if (game > 0) {
            ::kill(game, SIGKILL);
            ::waitpid(game, nullptr, 0);
        }
        if (terminal >= 0) ::close(terminal);
        stopDisplay(&own);
    }

    // The test's own display, one it may end, instead of the suite's.
    void useOwnDisplay() {
        std::string why;
        ASSERT_TRUE(startDisplay(&own, dir, 1024, 768, false, &why)) << why;
    }

    XDisplay& x() { return own.name.empty() ? suiteDisplay : own; }

    // Starts `lumora QUIZ.LUM` as the session leader of a new pseudo-terminal;
    // with `closedOutput`, its standard output is a pipe nobody reads. With
    // `underShell` it runs as a shell's foreground job instead: the session
    // leader waits for it and ends with its status (a session leader's own
    // group could not be stopped by Ctrl+Z), and `player` is its process.
    void startGame(bool closedOutput = false, bool underShell = false) {
        game = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(game, 0);
        if (game == 0 && underShell) {
            std::signal(SIGTTOU, SIG_IGN); // to hand the terminal over
            pid_t job = ::fork();
            if (job > 0) {
                ::setpgid(job, job);
                ::tcsetpgrp(STDIN_FILENO, job);
                std::ofstream(dir + "/job.pid") << job << "\n";
                int status = 0;
                while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
                }
                ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            }
            ::setpgid(0, 0);
            ::tcsetpgrp(STDIN_FILENO, ::getpid());
            std::signal(SIGTTOU, SIG_DFL);
        }
        if (game == 0) {
            int out[2];
            if (closedOutput && ::pipe(out) == 0) {
                ::close(out[0]);
                ::dup2(out[1], STDOUT_FILENO);
            }
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            ::setenv("DISPLAY", x().name.c_str(), 1);
            const char* leaks = std::getenv("LSAN_OPTIONS");
            std::string options = (leaks ? std::string(leaks) + ":" : std::string()) + "suppressions=leaks.supp";
            ::setenv("LSAN_OPTIONS", options.c_str(), 1);
            ::execl(buildPath("lumora").c_str(), "lumora", "QUIZ.LUM", nullptr);
            ::_exit(127);
        }
        ::tcgetattr(terminal, &before);
        if (underShell) {
            ASSERT_TRUE(waitUntil([this] { return (std::ifstream(dir + "/job.pid") >> player) && player > 0; }, Hang, 10ms));
        }
        if (!closedOutput) {
            ASSERT_TRUE(outputShows(Loaded, Hang)) << output;
        }
        window = waitForWindow(x(), "Lumora", Hang);
        ASSERT_NE(window, 0u) << "no window" << (serverRunning(x()) ? "" : " (the X server has ended)");
        ASSERT_TRUE(focusWindow(x(), window)) << "the window never got the focus";
    }

    // Reads what the program wrote on its terminal until `text` is there.
    bool outputShows(const std::string& text, std::chrono::milliseconds limit) {
        auto deadline = Clock::now() + limit;
        while (output.find(text) == std::string::npos && Clock::now() < deadline) {
            pollfd in = {terminal, POLLIN, 0};
            char buffer[4096];
            if (::poll(&in, 1, 50) > 0) {
                ssize_t got = ::read(terminal, buffer, sizeof buffer);
                if (got <= 0) break;
                output.append(buffer, static_cast<size_t>(got));
            }
        }
        return output.find(text) != std::string::npos;
    }


    // Keyboard control, then ESC once the main menu waits for a pick, until
    // the closing text waits for a key with the terminal in raw mode.
    void reachClosingText(bool closedOutput = false, bool underShell = false) {
        const std::string toMenu = "wait 60\nkey F1\nwait 440\nsnap menu.png\n";
        RunResult replay = runReplay(toMenu, {"QUIZ.LUM"}, dir);
        Snap menu;
        ASSERT_TRUE(readSnap(dir + "/menu.png", &menu)) << replay.err;
        ASSERT_NO_FATAL_FAILURE(startGame(closedOutput, underShell));
        xdotool(x(), "key F1");
        ASSERT_EQ(windowSettlesOn(x(), window, menu, dir + "/window.ppm", {}, Hang), 0);
        ASSERT_TRUE(focusWindow(x(), window));
        xdotool(x(), "key Escape");
        ASSERT_TRUE(waitUntil([this] { return !echoing(); }, Hang, 10ms)) << "no raw key wait: " << output;
        if (!closedOutput) {
            EXPECT_TRUE(outputShows("Press any key for DOS", Hang)) << output;
        }
    }

    bool echoing() {
        termios now = {};
        return ::tcgetattr(terminal, &now) == 0 && (now.c_lflag & ECHO) && (now.c_lflag & ICANON);
    }

    // The program ended by itself, with `code` (or `otherCode`), within
    // `limit`, and left the terminal as it found it.
    void expectCleanEnd(int code, int otherCode = -1) {
        int status = 0;
        bool ended = waitForEnd(game, Hang, &status);
        if (!ended) waitForExit(game, 0s);
        game = -1;
        ASSERT_TRUE(ended) << "still running";
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_TRUE(WEXITSTATUS(status) == code || WEXITSTATUS(status) == otherCode) << WEXITSTATUS(status);
        termios after = {};
        ASSERT_EQ(::tcgetattr(terminal, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
        EXPECT_TRUE(waitForNoWindow(x(), "Lumora", Hang)) << "the window is still there";
    }

    static inline XDisplay suiteDisplay;
    XDisplay own;
    static inline std::string serverDir;
    unsigned long window = 0;
    std::string dir, output;
    pid_t game = -1, player = -1;
    int terminal = -1;
    termios before = {};
};

TEST_F(RealWindow, SignalInTheWindowEndsWithItsStatus) {
    for (int signal : EndingSignals) {
        ASSERT_NO_FATAL_FAILURE(startGame());
        ::kill(game, signal);
        expectCleanEnd(128 + signal);
        ::close(terminal);
        terminal = -1;
    }
}

// Ctrl+C typed at the terminal, the way a player interrupts it.
TEST_F(RealWindow, ControlCAtTheClosingTextRestoresTheTerminal) {
    ASSERT_NO_FATAL_FAILURE(reachClosingText());
    ASSERT_EQ(::write(terminal, "\x03", 1), 1);
    expectCleanEnd(128 + SIGINT);
}

// Ctrl+\\ too, which a terminal turns into SIGQUIT.
TEST_F(RealWindow, TermAtTheClosingTextRestoresTheTerminal) {
    ASSERT_NO_FATAL_FAILURE(reachClosingText());
    ::kill(game, SIGTERM);
    expectCleanEnd(128 + SIGTERM);
}

TEST_F(RealWindow, ControlBackslashAtTheClosingTextRestoresTheTerminal) {
    ASSERT_NO_FATAL_FAILURE(reachClosingText());
    ASSERT_EQ(::write(terminal, "\x1c", 1), 1);
    expectCleanEnd(128 + SIGQUIT);
}

// SIGHUP is what a closed terminal window or a dropped session sends; the
// others come from kill or a timer. One test each, so that they run side by
// side.
class SignalAtTheClosingText : public RealWindow, public ::testing::WithParamInterface<int> {};

TEST_P(SignalAtTheClosingText, RestoresTheTerminal) {
    ASSERT_NO_FATAL_FAILURE(reachClosingText());
    ::kill(game, GetParam());
    expectCleanEnd(128 + GetParam());
}

std::vector<int> sentSignals() {
    std::vector<int> signals = {SIGHUP, SIGQUIT};
    signals.insert(signals.end(), std::begin(OtherEndingSignals), std::end(OtherEndingSignals));
    return signals;
}

INSTANTIATE_TEST_SUITE_P(Every, SignalAtTheClosingText, ::testing::ValuesIn(sentSignals()),
                         [](const ::testing::TestParamInfo<int>& each) { return std::string(sigabbrev_np(each.param)); });

// Ctrl+Z at "Press any key": the shell gets its terminal back while the
// program is stopped, and after fg a key still ends the closing text.
TEST_F(RealWindow, ControlZThenFgAtTheClosingTextWaitsForAKeyAgain) {
    ASSERT_NO_FATAL_FAILURE(reachClosingText(false, true));
    ASSERT_EQ(::write(terminal, "\x1a", 1), 1);
    auto stopped = [this] {
        std::string stat;
        std::getline(std::ifstream("/proc/" + std::to_string(player) + "/stat"), stat);
        size_t end = stat.rfind(')');
        return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
    };
    ASSERT_TRUE(waitUntil(stopped, Hang, 10ms)) << "not stopped";
    EXPECT_TRUE(echoing()) << "the terminal stayed raw while stopped";
    ::kill(player, SIGCONT); // what fg does, the job being in the foreground already
    ASSERT_TRUE(waitUntil([this] { return !echoing(); }, Hang, 10ms)) << "raw mode not taken up again";
    ASSERT_EQ(::write(terminal, "x", 1), 1);
    expectCleanEnd(0);
}

// The X server ends while the closing text waits for its key: the key still
// starts the scroll, the lost display ends it with one line, and the
// terminal comes back from raw mode.
TEST_F(RealWindow, LosingTheDisplayAtTheClosingTextRestoresTheTerminal) {
    ASSERT_NO_FATAL_FAILURE(useOwnDisplay());
    ASSERT_NO_FATAL_FAILURE(reachClosingText());
    std::string lost = own.name;
    stopDisplay(&own);
    ASSERT_EQ(::write(terminal, "x", 1), 1);
    EXPECT_TRUE(outputShows("lumora: lost the connection to the display " + lost + "\r\n", Hang)) << output;
    expectCleanEnd(2);
}

// Both signals arrive before the program runs again: the second ends it from
// its handler (or, when two threads take one each, the first wait does), and
// the terminal still comes back from raw mode.
TEST_F(RealWindow, SecondSignalAtTheClosingTextStillRestoresTheTerminal) {
    ASSERT_NO_FATAL_FAILURE(reachClosingText());
    ::kill(game, SIGSTOP);
    ASSERT_TRUE(waitUntil([this] {
        int status = 0;
        return ::waitpid(game, &status, WUNTRACED | WNOHANG) == game && WIFSTOPPED(status);
    }, Hang, 10ms));
    ::kill(game, SIGINT);
    ::kill(game, SIGTERM);
    ::kill(game, SIGCONT);
    expectCleanEnd(128 + SIGTERM, 128 + SIGINT);
}

// Output into a pipe that was closed (`lumora QUIZ.LUM | head -1`) is lost,
// but the program plays on and the key and the scroll end it as usual.
TEST_F(RealWindow, ClosedOutputNeitherEndsTheProgramNorLeavesTheTerminalRaw) {
    ASSERT_NO_FATAL_FAILURE(reachClosingText(true));
    ASSERT_EQ(::write(terminal, "x", 1), 1);
    expectCleanEnd(0);
}

} // namespace
