// The porting surface: what a backend supplies, and nothing else. The program
// calls only platform/platform.h; the shared machine layer (platform/machine/)
// implements all of it, the PC's video BIOS, DAC, character sets, keyboard
// buffer, mouse driver, files, memory and signals, and calls a backend only
// through the functions below. A new backend (a window, a browser page, a
// headless test machine) is a folder under platform/ that defines these
// functions, feeds host input into the machine (platform/machine/keyboard.h,
// platform/machine/mouse.h), shows the picture it reads there
// (platform::framebuffer and platform/machine/video.h), and calls
// machine::requestClose when the user closes it (platform/machine/process.h).
// Each program links exactly one backend.
//
// What the machine layer already does for a backend: it keeps the 64 000-byte
// framebuffer and the 256 DAC registers (with version counters that change on
// every write, so a backend knows when to redraw), the 15-key type-ahead
// buffer and the keyboard controller's last byte, the whole mouse driver
// (limits, press and release counts, motion counters, and the order in which
// host mouse input reaches the program: a press that comes with a movement is
// shown once the program has read the movement), the hold that lets even the
// quickest host click show for a tick (platform/machine/quick_click.h), the
// files, the memory pool, the close request (machine::requestClose calls the program's close
// handler once) and the interrupt signals (every machine wait calls
// machine::exitOnPendingSignal after the backend returns, so a backend's
// sleeps only need to end when a signal arrives: none may sleep longer than
// a tenth of a second).
//
// Checklist, function by function:
#pragma once

#include <cstdint>

namespace backend {

// Once, from platform::startUp, before anything else: read the backend's own
// settings (the window backend: LUMORA_NO_MOUSE, through
// machine::setMousePresent). Returns at once.
void startUp();

// The program set video mode `mode` (platform::GraphicsMode or
// platform::TextMode); the machine has already cleared the framebuffer and
// loaded the default palette. Graphics: show the picture (the window backend
// opens its window here, and ends the process with status 2 when it cannot).
// Text: stop showing it. Returns once done; never waits for the player.
void videoModeChanged(int16_t mode);

// The BIOS tick count: pc.h's tick rate counted from midnight, wrapping at
// pc::TicksPerDay. Never goes back while the program runs. Returns at once.
uint32_t tickCount();

// Whole seconds of calendar time (the program seeds its random generator
// with them). Returns at once.
uint32_t calendarSeconds();

// The program polls (a key peek, a mouse read, the keyboard controller):
// bring host input into the machine and return AT ONCE. A backend may show a
// changed picture here and, after many empty polls in a row, sleep until the
// next input or tick edge, so a polling loop does not spin a core. Deliver a
// window close here with machine::requestClose. While
// machine::mouseInputWaiting() holds, do not sleep: the program needs a few
// more polls to see mouse input already given to the machine.
void pollInput();

// The program is blocked until input arrives (a key read with an empty
// buffer): show the picture, then BLOCK until host input arrives or a short
// time passes (the machine calls again while nothing came). A close request
// is delivered here too. The headless backend moves its virtual clock to the
// next script line instead, and ends the replay when the script is used up.
void waitForInput();

// The program waits for the tick count to differ from `from`: show the
// picture, then BLOCK until the next tick edge (or input, or a signal; the
// machine calls again while the count is still `from`). Never oversleep the
// edge: the program's pauses and fades are counted in ticks.
void waitForTickChange(uint32_t from);

// The closing text waits for any key at the console (text mode): true when
// a key is waiting there. May wait a short while (at most a tenth of a
// second) before answering false. Standard input that is not a terminal
// answers true at once, since nobody can type into it.
bool consoleKeyWaiting();

// Discard keys typed at the console but not read. Returns at once.
void flushConsole();

// Last words before the process ends (platform::exitProcess, after standard
// output is flushed): put the terminal back, close the window. Returns at once.
void shutdown();

} // namespace backend
