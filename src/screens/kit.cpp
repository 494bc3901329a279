// GAP: the screen kit is still to be built.
#include "screens/kit.h"

void fillBox(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void drawCentredText(int16_t, int16_t, const char*) {}
void drawSmallCentredText(int16_t, int16_t, const char*) {}
void drawKernedText(int16_t, int16_t, const char*) {}
void drawSmallText(int16_t, int16_t, const char*) {}
void drawLogo(int16_t, int16_t) {}
void drawBoard() {}
void drawSlideFrame() {}
void drawTitlePanel() {}
