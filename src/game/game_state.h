// The module-wide game state and the eight buffers, shared by the game flow,
// the data loaders, the screens and the answer picker.
#pragma once

#include <cstdint>

// Why the program ends through `quit`.
enum ExitReason : int16_t {
    BufferRefused = 1, // a buffer could not be obtained
    DataFileFailed = 2, // a required data file failed to open or is not a slide file
    UserQuit = 3,       // ESC in the answer picker, or the window closed
};

extern int16_t turnIndex;    // 0..19 during a game's turns, 20 outside them
extern int16_t score;        // correct answers in the current game
extern int16_t inGame;       // 1 while the 20 turns of a game run
extern int16_t currentSlide; // slide shown in the current turn
extern int16_t lastSlide;    // slide of the previous turn, carried across games
extern int16_t noInfo;       // 1 when the info file could not be opened
extern int fileHandle;       // the data file being read

// Buffer sizes, in the order the buffers are obtained.
constexpr uint32_t PaletteBytes = 768;
constexpr uint32_t NameBytes = 32;
constexpr uint32_t SlideCount = 20;
constexpr uint32_t SlideRecordBytes = 16800;
constexpr uint32_t SlideSetBytes = SlideCount * SlideRecordBytes; // 336000
constexpr uint32_t TitleBytes = 30;
constexpr uint32_t AnswerTableBytes = SlideCount * NameBytes;     // 640
constexpr uint32_t FontTableBytes = 1024;
constexpr uint32_t InfoTextBytes = 168;
constexpr uint32_t InfoLineBytes = 28;
constexpr uint32_t InfoLines = 6;
constexpr uint32_t InfoSetBytes = SlideCount * InfoTextBytes;     // 3360

extern uint8_t* paletteBuffer; // the current slide's palette
extern uint8_t* correctName;   // the current slide's answer name
extern uint8_t* chosenName;    // the answer the user picked
extern uint8_t* slideSet;      // the 20 slide records
extern uint8_t* slideTitle;    // the title from the slide file header
extern uint8_t* answerTable;   // the 20 answer names, 32 bytes each
extern uint8_t* fontTable;     // the small font, 128 glyphs of 8 bytes
extern uint8_t* infoSet;       // the 20 info texts
