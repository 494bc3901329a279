// The turn's slide: drawn at random, never the previous turn's, then its
// palette and picture put straight onto the display.
#include "game/slide_choice.h"

#include <cstring>

#include "data/quiz_format.h"
#include "data/slide_draw.h"
#include "data/slide_file.h"
#include "gfx/video.h"
#include "platform/platform.h"
#include "screens/layout.h"
#include "shared/game_state.h"

void showRandomSlide() {
    int16_t slide = drawTurnSlide(platform::calendarSeconds(), lastSlide);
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
