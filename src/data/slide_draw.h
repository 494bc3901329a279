// The game's draw of a turn's slide, for the game and the class game alike:
// the generator reseeded from the calendar second, then slides drawn until
// one is not the previous turn's.
#pragma once

#include <cstdint>

// The generator reseeded from the calendar second, as every turn does: two
// turns in the same second start the same sequence.
void seedTurnDraw(uint32_t calendarSeconds);

int16_t drawTurnSlide(uint32_t calendarSeconds, int16_t previous);
