/*
 * Defines the shared state with its start-up values: numbers at zero, and buffer pointers null
 * until the buffers are obtained.
 */
#include "shared/game_state.h"

int16_t turnIndex = 0;
int16_t score = 0;
int16_t inGame = 0;
int16_t currentSlide = 0;
int16_t lastSlide = 0;
int16_t noInfo = 0;
int fileHandle = 0;

uint8_t* paletteBuffer = nullptr;
uint8_t* correctName = nullptr;
uint8_t* chosenName = nullptr;
uint8_t* slideSet = nullptr;
uint8_t* slideTitle = nullptr;
uint8_t* answerTable = nullptr;
uint8_t* fontTable = nullptr;
uint8_t* infoSet = nullptr;
