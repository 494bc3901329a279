// The product logo: the maker line above a slanted, shadowed " Lumora "
// whose first letters stand in red, green and blue.
#include <cstring>

#include "screens/logo.h"

#include "gfx/text.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "input/keyboard.h"
#include "screens/colours.h"
#include "screens/text_placement.h"

namespace {

constexpr const char* MakerLine = "KESTREX Software";
constexpr char TitleField[] = " Lumora ";
constexpr size_t TitleCells = sizeof(TitleField) - 1;

// The title field with every cell outside first..last blanked; a blank draws
// nothing in transparent mode.
void drawTitleCells(int16_t x, size_t first, size_t last, int16_t colour) {
    char cells[TitleCells + 1];
    for (size_t i = 0; i < TitleCells; ++i) cells[i] = (i >= first && i <= last) ? TitleField[i] : ' ';
    cells[TitleCells] = '\0';
    setTextColours(colour, Black);
    drawString(x, 40, cells);
}

// Registers 1, 4 and 9 climb from black to 60 over 21 ticks.
void fadeLogoIn() {
    for (int16_t s = 0; s <= 60; s += 3) {
        waitTicks(1);
        setDacRegister(Green, 0, s, 0);
        setDacRegister(Red, s, 0, 0);
        setDacRegister(Blue, 0, 0, s);
    }
}

} // namespace

void drawLogo(int16_t x, int16_t fadeIn) {
    setTextStyle(1, 0, 8);
    setTextColours(Black, Black);
    drawKernedText(x, 20, MakerLine);

    setTextStyle(0, 1, 16);
    char band[TitleCells + 1];
    std::memset(band, ' ', TitleCells);
    band[TitleCells] = '\0';
    drawString(static_cast<int16_t>(x + 1), 42, band); // the band's black shadow
    setTextColours(Black, LightGrey);
    drawString(x, 41, TitleField);

    // Coloured letters one row above their black copies.
    setTextStyle(0, 0, 16);
    drawTitleCells(x, 1, 1, Red);
    drawTitleCells(x, 2, 2, Green);
    drawTitleCells(x, 3, 3, Blue);
    drawTitleCells(x, 4, TitleCells - 1, Red);

    if (fadeIn != 0) fadeLogoIn();
}
