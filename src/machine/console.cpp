// Console output: the program's own text on standard output, unbuffered so it
// interleaves with the closing scroll's waits as it would on the real console.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "machine/console.h"

#include "platform/platform.h"

namespace platform {

void consoleWrite(const char* text) {
    std::fwrite(text, 1, std::strlen(text), stdout);
    std::fflush(stdout);
}

} // namespace platform

namespace machine {

// Only a terminal is cleared: a file or a pipe keeps just the program's text.
void clearConsole() {
    if (::isatty(STDOUT_FILENO)) platform::consoleWrite("\033[H\033[2J");
}

} // namespace machine
