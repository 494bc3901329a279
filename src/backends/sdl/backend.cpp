// The window backend's entry points for the machine: its settings at start-up,
// the video mode opens or hides the window, the quiz title names it, and the last words put the
// terminal and the display back.
#include <cstdlib>

#include "platform/backend.h"
#include "backends/sdl/terminal.h"
#include "backends/sdl/window.h"
#include "machine/mouse.h"
#include "platform/platform.h"

namespace backend {

// A mouse is taken to be there unless the player says otherwise.
void startUp() { machine::setMousePresent(std::getenv("LUMORA_NO_MOUSE") == nullptr); }

void videoModeChanged(int16_t mode) {
    if (mode == platform::GraphicsMode) {
        sdlwindow::showWindow();
    } else {
        sdlwindow::hideWindow();
    }
}

// The window shows the game's screens alone.
void showJudgedTurn(const platform::JudgedTurn&) {}
void announce(const platform::Announcement&) {}

void shutdown() {
    sdlwindow::restoreTerminal();
    sdlwindow::closeWindow();
}

void setTitleText(const char* text) { sdlwindow::setTitle(text); }

} // namespace backend
