// SMALL.FNT, the program's small 8 by 8 font for codes 32 to 127.
#pragma once

#include <cstdint>

constexpr const char* FontFileName = "SMALL.FNT";
constexpr uint32_t FontFileBytes = 768;

void loadFontFile();
void selectSmallFont(int16_t opaque);
