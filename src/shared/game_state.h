// The module-wide state of the program and the eight buffers, shared by the
// game flow, the data loaders, the screens and the answer picker. The sizes
// of the buffers belong to the files they hold (data/quiz_format.h,
// data/font_file.h, data/slide_file.h); the game obtains them in game/buffers.cpp.
#pragma once

#include <cstdint>

extern int16_t turnIndex;    // 0..19 during a game's turns, 20 outside them
extern int16_t score;        // correct answers in the current game
extern int16_t inGame;       // 1 while the 20 turns of a game run
extern int16_t currentSlide; // slide shown in the current turn
extern int16_t lastSlide;    // slide of the previous turn, carried across games
extern int16_t noInfo;       // 1 when the info file could not be opened
extern int fileHandle;       // the data file being read

extern uint8_t* paletteBuffer; // the current slide's palette
extern uint8_t* correctName;   // the current slide's answer name
extern uint8_t* chosenName;    // the answer the user picked
extern uint8_t* slideSet;      // the 20 slide records
extern uint8_t* slideTitle;    // the title from the slide file header
extern uint8_t* answerTable;   // the 20 answer names, 32 bytes each
extern uint8_t* fontTable;     // the small font, 256 glyphs of 8 bytes
extern uint8_t* infoSet;       // the 20 info texts
