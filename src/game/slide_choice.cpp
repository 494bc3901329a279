// The turn's slide: drawn at random, never the previous turn's, then its
// palette and picture put straight onto the display. A player may ask for
// each picture once: the game's first turn then deals the 20 slides out in a
// shuffled order, and the other turns take the next one.
#include "game/slide_choice.h"

#include <cstring>

#include "data/quiz_format.h"
#include "data/slide_draw.h"
#include "data/slide_file.h"
#include "gfx/video.h"
#include "platform/platform.h"
#include "screens/layout.h"
#include "shared/game_state.h"
#include "shared/random.h"

namespace {

bool eachPictureOnce = false;
int16_t dealt[SlideCount]; // the game's order of slides when each shows once

// A shuffle of all 20 from the turn's seed; the previous game's last slide
// does not open the next one either.
void dealSlides() {
    for (uint32_t i = 0; i < SlideCount; ++i) dealt[i] = static_cast<int16_t>(i);
    for (uint32_t i = SlideCount - 1; i > 0; --i) {
        uint32_t j = static_cast<uint32_t>(nextRandom()) % (i + 1);
        int16_t kept = dealt[i];
        dealt[i] = dealt[j];
        dealt[j] = kept;
    }
    if (dealt[0] == lastSlide) {
        dealt[0] = dealt[1];
        dealt[1] = lastSlide;
    }
}

} // namespace

void setEachPictureOnce(bool once) { eachPictureOnce = once; }

void showRandomSlide() {
    int16_t slide = 0;
    if (eachPictureOnce && turnIndex >= 0 && turnIndex < static_cast<int16_t>(SlideCount)) {
        seedTurnDraw(platform::calendarSeconds());
        if (turnIndex == 0) dealSlides();
        slide = dealt[turnIndex];
    } else {
        slide = drawTurnSlide(platform::calendarSeconds(), lastSlide);
    }
    lastSlide = slide;
    currentSlide = slide;

    const uint8_t* record = slideRecord(slide);
    std::memcpy(paletteBuffer, record, PaletteBytes);
    std::memcpy(correctName, record + SlideNameOffset, NameBytes);
    // Registers 0..15 stay the interface's: the block starts at entry 16, byte 48.
    setDacBlock(FirstSlideColour, 255, paletteBuffer + 3 * FirstSlideColour);

    uint8_t* screen = platform::framebuffer();
    const uint8_t* image = record + SlideImageOffset;
    for (int row = 0; row < SlideHeight; ++row)
        std::memcpy(screen + (SlideTop + row) * ScreenWidth + SlideLeft, image + row * SlideImageWidth,
                    SlideImageWidth);
}
