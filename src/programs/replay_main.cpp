// lumora-replay [--no-mouse] [--clock SECONDS] SCRIPT [ARG ...]
// Runs the program as `lumora ARG ...` would, on the headless machine, driven
// by SCRIPT. Exit status: the program's own, 3 when the script is used up,
// 4 when the replay's own command line or the script is wrong.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "game/entry.h"
#include "platform/platform.h"

namespace {

// Turns a command line into a scripted run. Options are read first, then the script is loaded,
// then the headless machine starts with the chosen mouse and clock settings, and last the program
// runs with the words left over. A bad option, a missing script name or a script that fails to
// load ends the process with this status before the program begins.
constexpr int ReplayUsageError = 4;

constexpr const char* Usage = "usage: lumora-replay [--no-mouse] [--clock SECONDS] SCRIPT [ARG ...]\n";

[[noreturn]] void help() {
    std::fputs(Usage, stdout);
    std::fputs("       lumora-replay --help | --version\n"
               "Runs the program as `lumora ARG ...` would, headless, on a virtual clock,\n"
               "driven by SCRIPT; the console text goes to standard output.\n"
               "\n"
               "Options:\n"
               "  --no-mouse       no mouse driver\n"
               "  --clock SECONDS  the calendar time the clock starts at (default 0)\n"
               "\n"
               "Script lines (blank lines and lines starting with # are skipped):\n"
               "  wait N                 N clock ticks (18.2065 a second) pass\n"
               "  key K                  K is pressed and released\n"
               "  press K, release K     K goes down (repeating while held), up\n"
               "  mouse X Y              the mouse moves to X 0..639, Y 0..199\n"
               "  button down, button up, click\n"
               "  snap FILE              the screen as an indexed 320 by 200 PNG\n"
               "K: ESC, F1..F12, RETURN, UP, DOWN, LEFT, RIGHT, SPACE, TAB, BACKSPACE,\n"
               "A..Z, 0..9, or a key word 0xHHHH.\n"
               "\n"
               "Exit status: the program's own; 3 when the script is used up; 4 when the\n"
               "command line or the script is wrong.\n",
               stdout);
    std::exit(0);
}

// Never returns, and callers rely on that: parseSeconds goes on to use its text without another
// null test.
[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "lumora-replay: %s\n", why);
    std::fputs(Usage, stderr);
    std::exit(ReplayUsageError);
}

uint32_t parseSeconds(const char* text) {
    char* end = nullptr;
    // strtoull would accept leading blanks and a sign, so the first character must be a digit.
    // This also turns away an empty word and the null that main passes when --clock comes last.
    if (text == nullptr || *text < '0' || *text > '9') usage("--clock needs a number of seconds");
    unsigned long long value = std::strtoull(text, &end, 10);
    // Text after the digits, as in 60s, is refused. A number too big for strtoull comes back as
    // its maximum, so the range test catches it too: 4294967295 passes, 4294967296 does not.
    if (*end != '\0' || value > 0xFFFFFFFFull) usage("--clock needs a number of seconds");
    return static_cast<uint32_t>(value);
}

} // namespace

int main(int argc, char** argv) {
    platform::startUp();
    bool mouse = true;
    uint32_t seconds = 0;
    int at = 1;
    // The first word without two leading dashes is taken as the script, even one such as -x.
    for (; at < argc && std::strncmp(argv[at], "--", 2) == 0; ++at) {
        if (std::strcmp(argv[at], "--no-mouse") == 0) {
            mouse = false;
        } else if (std::strcmp(argv[at], "--clock") == 0) {
            // Steps onto the value's word; the loop's own step then passes it.
            seconds = parseSeconds(at + 1 < argc ? argv[++at] : nullptr);
        } else if (std::strcmp(argv[at], "--help") == 0) {
            help();
        } else if (std::strcmp(argv[at], "--version") == 0) {
            std::fputs("lumora-replay " LUMORA_VERSION "\n", stdout);
            std::exit(0);
        } else if (std::strcmp(argv[at], "--") == 0) {
            // The break skips the loop's step, so the marker is passed here.
            ++at;
            break;
        } else {
            usage((std::string("unknown option ") + argv[at]).c_str());
        }
    }
    if (at >= argc) usage("no script given");
    std::string error;
    if (!headless::loadScript(argv[at], &error)) {
        std::fprintf(stderr, "lumora-replay: %s\n", error.c_str());
        return ReplayUsageError;
    }
    // With --clock 60 demo.txt A B, `at` is 3 and the vector ends up as lumora, A, B and a closing
    // null: size 4, so the count handed on is 3.
    std::vector<char*> programArgs = {const_cast<char*>("lumora")};
    for (int i = at + 1; i < argc; ++i) programArgs.push_back(argv[i]);
    programArgs.push_back(nullptr);
    headless::start(mouse, seconds);
    runLumora(static_cast<int>(programArgs.size()) - 1, programArgs.data());
}
