// The machine Lumora runs on: the handful of services the program takes from
// the PC's video BIOS, mouse driver, keyboard BIOS, clock and DOS, as free
// functions. The machine (machine/) defines them, the same on every host,
// over one backend chosen at link time (backends/: the SDL2 window, the
// browser page, the headless machine with a virtual clock). No host type
// appears here. What a backend supplies to the machine is platform/backend.h.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace platform {

// Powers the machine on; every program calls it once, first: the interrupt
// signals are caught from then on, the terminal's state is kept to be put
// back, and the backend reads its settings (platform/backend.h: startUp).
void startUp();

// ---- Video -----------------------------------------------------------------

constexpr int16_t TextMode = 3;        // 80 by 25 text: a cleared console
constexpr int16_t GraphicsMode = 0x13; // 320 by 200, 256 colours

constexpr int FramebufferWidth = 320;
constexpr int FramebufferHeight = 200;
constexpr int FramebufferBytes = FramebufferWidth * FramebufferHeight;

// Mode 13h clears the framebuffer, loads the default palette and makes the
// built-in 8-row character set active. Mode 3 leaves graphics for the console
// and clears it when it is a terminal.
void setVideoMode(int16_t mode);
int16_t videoMode();

// The 64 000 bytes of the graphics screen, one palette index per pixel.
uint8_t* framebuffer();

// The 256 DAC colour registers, 6-bit components (only the low 6 bits count).
void setDacRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void setDacRange(int first, int count, const uint8_t* table); // first+count <= 256
void getDacRegister(uint8_t index, uint8_t rgb[3]);
void getDacRange(int first, int count, uint8_t* table); // stores count entries at table
void sumDacRangeToGrey(int first, int count);
void setGreySumming(bool on); // when on, every later palette load becomes grey
void setVideoRefresh(bool on); // off blanks the display; memory is untouched

// ---- Character sets (the graphics character-table vector and height) ---------

struct CharacterSet {
    const uint8_t* table; // glyph of code k is `height` bytes at table + k * height
    uint32_t bytes;       // size of the table: codes beyond it have no glyph
    uint16_t height;      // rows per glyph
};

// Makes the built-in set of 8, 14 or 16 rows active (any other height gives 8).
void loadBuiltinCharacterSet(uint16_t height);
// Points the character-table vector at a table of the program's own; the
// character height stays as it is.
void setCharacterTable(const uint8_t* table, uint32_t bytes);
CharacterSet activeCharacterSet();

// ---- Mouse driver (driver units: x 0..639, y 0..199 in the graphics mode) ----

int16_t mouseDriverReset(int16_t* buttonCount); // -1 (all bits) when present, else 0
void mouseDriverShowPointer();
void mouseDriverHidePointer();
void mouseDriverGetState(int16_t* buttons, int16_t* x, int16_t* y);
void mouseDriverSetPosition(int16_t x, int16_t y);
void mouseDriverGetPressInfo(int16_t button, int16_t* buttons, int16_t* count, int16_t* x, int16_t* y);
void mouseDriverGetReleaseInfo(int16_t button, int16_t* buttons, int16_t* count, int16_t* x, int16_t* y);
void mouseDriverSetHorizontalRange(int16_t minimum, int16_t maximum);
void mouseDriverSetVerticalRange(int16_t minimum, int16_t maximum);
void mouseDriverSetGraphicsPointer(const uint16_t* masks, int16_t hotX, int16_t hotY);
void mouseDriverSetTextPointer(int16_t selector, int16_t first, int16_t second);
void mouseDriverReadMotion(int16_t* mickeysX, int16_t* mickeysY);
void mouseDriverSetSpeed(int16_t speedX, int16_t speedY, int16_t threshold);
void mouseDriverGetSpeed(int16_t* speedX, int16_t* speedY, int16_t* threshold);
void mouseDriverSetPage(int16_t page);
int16_t mouseDriverGetPage();
void mouseDriverSoftwareReset();

// ---- Keyboard (key words: scan code high byte, character code low byte) ------

uint16_t keyboardRead();              // waits for a key and removes it
uint16_t keyboardPeek();              // next key word, or 0 when none waits
uint8_t keyboardControllerData();     // last scan byte sent; bit 7 set = release
void keyboardFlush();                 // discards every key typed but not read
bool consoleKeyWaiting();             // a key waits at the console (text mode)

// ---- Clock -----------------------------------------------------------------

uint32_t readTickCount();                  // pc.h's tick rate, from midnight; wraps at pc::TicksPerDay
void waitForTickChange(uint32_t from);     // sleeps until the count differs
uint32_t calendarSeconds();                // whole seconds of the calendar time

// ---- Console, files, memory, process -----------------------------------------

void consoleWrite(const char* text);

int fileOpenForReading(const char* name); // handle, or 0 on any failure
uint16_t fileRead(int handle, void* destination, uint16_t count); // 0 on error
int fileClose(int handle);
// Where an installation keeps the program's data, found beside the folder the
// program itself was started from, so a moved installation finds it too (the
// folder may not exist; "" when the program's own place is unknown).
const char* installedDataFolder();

void* memoryAllocate(uint32_t bytes); // zeroed; nullptr when refused
void memoryRelease(void* block);

// Names the loaded quiz in the window's title (zero-terminated UTF-8).
void setWindowTitle(const char* quizTitle);

// A turn the game has judged, for a host that lists the game's answers
// beside the screen (the page does; the window and the replay do not).
struct JudgedTurn {
    int16_t number;         // 1..20 in its game; 1 begins a new game
    const uint8_t* image;   // the slide, `width` by `height` palette indices, top row first
    int width, height;
    const uint8_t* palette; // 256 entries of 6-bit red, green, blue
    const char* rightName;  // zero-terminated UTF-8
    const char* chosenName;
    bool right;
    int16_t score;          // right answers so far in this game
};
void reportJudgedTurn(const JudgedTurn& turn);

// What the screen says now, for a host that speaks for the screen and shows
// the board's choices as buttons of its own (the page does; the window and
// the replay do not). Texts are zero-terminated, in the program's code page;
// the pointers hold only during the call.
struct BoardChoice {
    const char* name; // as the board shows it
    int16_t x, y;     // the screen pixel at the button's middle
};
enum class AnnouncementKind : int16_t {
    Words,   // `text`: what the screen says, in its own words
    Choices, // the buttons the board waits on now; none once it waits no more
};
struct Announcement {
    AnnouncementKind kind;
    const char* text;
    const BoardChoice* choices;
    int16_t choiceCount;
};
void announce(const Announcement& announcement);
void say(const char* text); // the words alone

// Called (once) at a safe point when the user closes the window.
void setCloseHandler(void (*handler)());

[[noreturn]] void exitProcess(int status);

} // namespace platform
