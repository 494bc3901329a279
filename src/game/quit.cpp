// The one way out of the program once start-up has begun: what `quit`
// (shared/quit.h) does, registered as its handler at start-up.
#include "game/quit.h"

#include "game/buffers.h"
#include "game/exit_text.h"
#include "gfx/video.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/platform.h"

namespace {

// A failed start-up or a lost display is a failure to the shell; only a user
// quit is a success.
int exitStatusFor(ExitReason reason) { return reason == UserQuit ? 0 : 2; }

} // namespace

[[noreturn]] void leaveProgram(ExitReason reason) {
    if (reason == BufferRefused) platform::consoleWrite("Failed to allocate memory\n");
    releaseBuffers();
    if (reason == UserQuit) {
        mouseReset(mouseState);
        initGraphics();
        platform::setVideoMode(platform::TextMode);
        showExitText();
    }
    platform::keyboardFlush();
    platform::exitProcess(exitStatusFor(reason));
}
