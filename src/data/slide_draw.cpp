#include "data/slide_draw.h"

#include "data/quiz_format.h"
#include "shared/random.h"

int16_t drawTurnSlide(uint32_t calendarSeconds, int16_t previous) {
    // Reseeded every turn: two turns in the same second start the same sequence.
    seedRandom(calendarSeconds & 0xFFFFu);
    int16_t slide = 0;
    do {
        slide = static_cast<int16_t>(nextRandom() % static_cast<int16_t>(SlideCount));
    } while (slide == previous);
    return slide;
}
