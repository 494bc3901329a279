// The porting surface: the host's primitives a backend supplies, and nothing
// else. The program calls only platform/platform.h; the machine (machine/)
// implements all of it: the PC's video BIOS, DAC, character sets, keyboard
// buffer, mouse driver, tick clock, files, memory and signals, the window's
// title text, the poll back-off and the check of what changed since the last
// frame shown. It calls a backend only through the functions below. A new
// backend (a window, a browser page, a headless test machine) is a folder
// under backends/ that defines every function here and no other, feeds host
// input into the machine (machine/keyboard.h, mouse.h, quick_click.h) and
// shows the frame it reads there (machine/frame.h). Each program links
// exactly one backend.
//
// The rule for every sleep: a backend sleeps until host input, its deadline
// or an interrupt signal, whichever comes first. A signal makes
// machine::signalWakeDescriptor() readable; a backend that waits on host
// descriptors waits on that one too, and one that cannot wakes at least every
// tenth of a second (the machine acts on the signal after each return). A
// host without signals (the page) sleeps until input or the deadline alone.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace backend {

// ---- Start and end ----------------------------------------------------------

// Once, from platform::startUp, before anything else: read the backend's own
// settings (the window backend: LUMORA_NO_MOUSE, through
// machine::setMousePresent). Returns at once.
void startUp();

// Last words before the process ends (platform::exitProcess, after standard
// output is flushed): put the terminal back, close the window. Returns at once.
void shutdown();

// ---- Time -------------------------------------------------------------------

// The host's monotonic clock in nanoseconds, from any origin: never goes
// back while the program runs. The tick clock, the sleeps' deadlines and the
// quick-click hold all count on it. Returns at once.
int64_t monotonicNanoseconds();

// The local time of day now, in nanoseconds since midnight (the tick clock
// reads it once, when it starts counting). Returns at once.
int64_t timeOfDayNanoseconds();

// Whole seconds of calendar time (the program seeds its random generator
// with them). Returns at once.
uint32_t calendarSeconds();

// ---- Input and sleep ----------------------------------------------------------

// Hands the host input that is waiting now to the machine and returns AT
// ONCE; true when any came. (The headless backend, whose polls move its
// virtual clock, answers true every time: its polling loops never sleep.)
bool pumpEvents();

// No deadline: sleepUntil sleeps until input alone (or a signal).
constexpr int64_t UntilInput = INT64_MAX;

// Sleeps until host input arrives or the monotonic clock reaches `deadline`
// (see the sleep rule above), then hands the input over as pumpEvents does;
// true when any came. Never oversleeps a deadline: the program's pauses are
// counted in ticks, and the machine asks for the next tick edge. Input the
// backend itself holds back (a tap's press, due a moment later) ends the
// sleep when due. The headless backend moves its virtual clock instead, to
// the deadline or the next script line, and ends the replay when the script
// is used up.
bool sleepUntil(int64_t deadline);

// True once the user has asked to close the window (and from then on); the
// machine quits as ESC would, once, at a point where the program may stop.
bool closeRequested();

// ---- Picture and title ---------------------------------------------------------

// The program set video mode `mode` (platform::GraphicsMode or
// platform::TextMode); the machine has already cleared the framebuffer and
// loaded the default palette. Graphics: show the picture (the window backend
// opens its window here, and ends the process with status 2 when it cannot).
// Text: stop showing it. Returns once done; never waits for the player.
void videoModeChanged(int16_t mode);

// Called before every sleep and at every poll: when the frame changed since
// the last one shown (machine::frameChanged), show it and call
// machine::frameShown. Returns 0, or, when a frame now would come too soon
// after the last, the nanoseconds until it may go out (the machine's sleep
// ends by then and it calls again). Never waits.
int64_t showFrame();

// Names the window (the page's tab): a text of plain ASCII that the machine
// made from the quiz's title. Returns at once.
void setTitleText(const char* text);

// ---- Console (the closing text, in the text mode) ---------------------------------

// True when a key is waiting at the console. May wait a short while (at most
// a tenth of a second) before answering false. Standard input that is not a
// terminal answers true at once, since nobody can type into it.
bool consoleKeyWaiting();

// Discard keys typed at the console but not read. Returns at once.
void flushConsole();

// ---- Beside the screen -----------------------------------------------------------

// The game judged a turn (platform::reportJudgedTurn): a host that lists the
// game's answers beside the screen adds it there; the others do nothing. The
// turn's pointers hold only during the call. Returns at once.
void showJudgedTurn(const platform::JudgedTurn& turn);

// What the screen says now, or the board's choices (platform::announce): a
// host that speaks for the screen (the page, to a screen reader and with its
// own buttons for the board) passes it on; the others do nothing. Its
// pointers hold only during the call. Returns at once.
void announce(const platform::Announcement& announcement);

} // namespace backend
