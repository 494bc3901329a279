// The score screen after a game, and the wait for Start.
#pragma once

#include <cstdint>

const char* ratingFor(int16_t score);
void showScore();
void waitForStart();
