// Reading the slide file (data/quiz_format.h) whole at start-up into the
// slide set and the title, and the answer table built from its names.
#pragma once

#include <cstdint>

#include "data/quiz_format.h"

constexpr uint32_t AnswerTableBytes = SlideCount * NameBytes; // 640

void loadSlideFile(const char* name);
void buildAnswerTable();
const uint8_t* slideRecord(int index); // record 0..19 of the slide set
