// The furniture the menu and the score screen share: boxes and the title panel.
#pragma once

#include <cstdint>

void fillBox(int16_t colour, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The title box with the logo and the quiz's title; leaves the 8 by 14 set
// and red text for the side panel's headings.
void drawTitlePanel();
