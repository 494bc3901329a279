/*
 * Picks a turn's slide from the low 16 bits of the calendar second and the previous slide alone.
 */
#include "data/slide_draw.h"

#include "data/quiz_format.h"
#include "shared/random.h"

void seedTurnDraw(uint32_t calendarSeconds) { seedRandom(calendarSeconds & 0xFFFFu); }

int16_t drawTurnSlide(uint32_t calendarSeconds, int16_t previous) {
    seedTurnDraw(calendarSeconds);
    int16_t slide = 0;
    // A previous value outside 0 to 19 excludes nothing, so the first draw stands.
    do {
        slide = static_cast<int16_t>(nextRandom() % static_cast<int16_t>(SlideCount));
    } while (slide == previous);
    return slide;
}
