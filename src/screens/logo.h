// The product logo: the maker line above a slanted, shadowed " Lumora ".
#pragma once

#include <cstdint>

// With `fadeIn`, registers 1, 4 and 9 climb from black to 60 over 21 ticks.
void drawLogo(int16_t x, int16_t fadeIn);
