// Reading the slide file (data/quiz_format.h) whole at start-up into the
// slide set and the title, and the answer table built from its names.
#pragma once

#include <cstdint>
#include <string>

#include "data/quiz_format.h"

constexpr uint32_t AnswerTableBytes = SlideCount * NameBytes; // 640

// The game's words when the slide file fails to load, as the console shows
// them (the class game says the same).
constexpr const char* SlideFileNotFoundText = "ERROR - SLIDE File not found";
constexpr const char* NotASlideFileText = "ERROR  - Not a Lumora Slide File";

void loadSlideFile(const char* name);
// The slide file the player named: as given when it exists, else the quiz of
// that name installed in the data folder's quizzes/, else the name as given.
std::string findSlideFile(const char* name);
void buildAnswerTable();
const uint8_t* slideRecord(int index); // record 0..19 of the slide set
