// The 320 by 200, 256-colour mode and the DAC colour registers. A palette is
// 256 entries of red, green, blue, 6-bit components, 768 bytes.
#pragma once

#include <cstdint>

void initGraphics();
void setDacRegister(int16_t index, int16_t red, int16_t green, int16_t blue);
int16_t setDacBlock(int16_t first, int16_t last, const uint8_t* table);
void getDacRegister(int16_t index, uint8_t* palette);
int16_t getDacBlock(int16_t first, int16_t last, uint8_t* palette);
int16_t sumDacToGrey(int16_t first, int16_t last);
void setGreySumming(int16_t flag);
void setScreenBlanked(int16_t flag);
int16_t fadePaletteRange(int16_t first, int16_t last, int16_t step, int16_t delay);
void fadePalette(int16_t step, int16_t delay);
