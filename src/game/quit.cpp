// The one way out of the program once start-up has begun.
#include "game/quit.h"

#include <unistd.h>

#include "game/buffers.h"
#include "gfx/video.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/platform.h"

namespace {

// A failed start-up is a failure to the shell; only a user quit is a success.
int exitStatusFor(ExitReason reason) { return reason == UserQuit ? 0 : 2; }

} // namespace

void setVideoMode(int16_t mode) {
    platform::setVideoMode(mode);
    if (mode == platform::TextMode && ::isatty(1)) platform::consoleWrite("\033[H\033[2J");
}

[[noreturn]] void quit(ExitReason reason) {
    if (reason == BufferRefused) platform::consoleWrite("Failed to allocate memory\n");
    releaseBuffers();
    if (reason == UserQuit) {
        mouseReset(mouseState);
        initGraphics();
        setVideoMode(platform::TextMode);
        showExitText();
    }
    flushKeyboard();
    platform::exitProcess(exitStatusFor(reason));
}
