// The game's draw of a turn's slide, for the game and the class game alike:
// the generator reseeded from the calendar second, then slides drawn until
// one is not the previous turn's.
#pragma once

#include <cstdint>

int16_t drawTurnSlide(uint32_t calendarSeconds, int16_t previous);
