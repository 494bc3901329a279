// Console output: the program's own text on standard output, unbuffered so it
// interleaves with the closing scroll's waits as it would on the real console.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/platform.h"

namespace platform {

void consoleWrite(const char* text) {
    std::fwrite(text, 1, std::strlen(text), stdout);
    std::fflush(stdout);
}

} // namespace platform
